#include "formats/text/YamlTree.h"

#include <sstream>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/parser.h>

namespace YamlTree {

struct Item {
    enum class Type { Null, Scalar, Map, Sequence, Alias } type;
    YAML::Mark mark;
    std::string tag;
    std::string value;
    std::vector<int> children; // a mapping's keys and values in turn
};

struct Data {
    std::vector<Item> items;
};

namespace {

const std::string kEmpty;

// The parser gives the escapes \_ and \N (U+00A0 and U+0085, which YAML tools write) as the
// single bytes A0 and 85, where every other character comes out as UTF-8. The text was UTF-8,
// so such a byte outside a character of several bytes is one of those escapes.
std::string WithEscapesAsUtf8(const std::string& value) {
    if (value.find_first_of("\xA0\x85") == std::string::npos)
        return value;
    auto continuation = [&](std::size_t at) { return at < value.size() && (value[at] & 0xC0) == 0x80; };
    std::string out;
    out.reserve(value.size() + 8);
    for (std::size_t i = 0; i < value.size();) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        const std::size_t length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 1;
        std::size_t n = 1;
        while (n < length && continuation(i + n))
            ++n;
        if (length > 1 && n == length) {
            out.append(value, i, n);
            i += n;
            continue;
        }
        if (c == 0xA0 || c == 0x85)
            out += '\xC2';
        out += char(c);
        ++i;
    }
    return out;
}

class Builder : public YAML::EventHandler {
public:
    Builder(Data& data, std::size_t mostNodes, const std::function<bool()>& stop)
        : data_(data), mostNodes_(mostNodes), stop_(stop) {}
    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark& mark, YAML::anchor_t) override {
        Add({Item::Type::Null, mark, {}, {}, {}});
    }
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t) override {
        // An alias repeats a node by reference; the codeplug text takes none.
        Add({Item::Type::Alias, mark, {}, {}, {}});
    }
    void OnScalar(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t,
                  const std::string& value) override {
        Add({Item::Type::Scalar, mark, tag, WithEscapesAsUtf8(value), {}});
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t,
                         YAML::EmitterStyle::value) override {
        open_.push_back(Add({Item::Type::Sequence, mark, tag, {}, {}}));
    }
    void OnSequenceEnd() override { open_.pop_back(); }
    void OnMapStart(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t,
                    YAML::EmitterStyle::value) override {
        open_.push_back(Add({Item::Type::Map, mark, tag, {}, {}}));
    }
    void OnMapEnd() override { open_.pop_back(); }

private:
    int Add(Item item) {
        const int index = int(data_.items.size());
        if (std::size_t(index) >= mostNodes_)
            throw TooLarge{TooLarge::What::Nodes};
        if (stop_ && index % 256 == 0 && stop_())
            throw Stopped{};
        data_.items.push_back(std::move(item));
        if (!open_.empty())
            data_.items[size_t(open_.back())].children.push_back(index);
        return index;
    }
    Data& data_;
    std::size_t mostNodes_;
    const std::function<bool()>& stop_;
    std::vector<int> open_;
};

// Whether flow collections nest deeper than kDeepestFlow, found before the parse: the YAML
// library would keep every token of them first. Quoted scalars and comments are passed over;
// a bracket within a plain scalar may count, which matters only past the depth no codeplug
// text comes near.
bool FlowTooDeep(const std::string& text) {
    int depth = 0;
    char quote = 0;
    char before = '\n';
    for (std::size_t i = 0; i < text.size(); before = text[i++]) {
        const char c = text[i];
        if (quote) {
            if (quote == '"' && c == '\\')
                ++i;
            else if (c == quote)
                quote = 0;
            continue;
        }
        const bool afterBlank = before == ' ' || before == '\t' || before == '\n';
        if (c == '#' && afterBlank) {
            while (i + 1 < text.size() && text[i + 1] != '\n')
                ++i;
        } else if ((c == '"' || c == '\'') &&
                   (afterBlank || before == '[' || before == '{' || before == ',')) {
            quote = c;
        } else if ((c == '[' || c == '{') && ++depth > kDeepestFlow) {
            return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

} // namespace

bool Node::IsMap() const {
    return index_ >= 0 && data_->items[size_t(index_)].type == Item::Type::Map;
}

bool Node::IsSequence() const {
    return index_ >= 0 && data_->items[size_t(index_)].type == Item::Type::Sequence;
}

bool Node::IsScalar() const {
    return index_ >= 0 && data_->items[size_t(index_)].type == Item::Type::Scalar;
}

bool Node::IsNull() const {
    return index_ >= 0 && data_->items[size_t(index_)].type == Item::Type::Null;
}

bool Node::IsAlias() const {
    return index_ >= 0 && data_->items[size_t(index_)].type == Item::Type::Alias;
}

const std::string& Node::Scalar() const {
    return index_ >= 0 ? data_->items[size_t(index_)].value : kEmpty;
}

const std::string& Node::Tag() const {
    return index_ >= 0 ? data_->items[size_t(index_)].tag : kEmpty;
}

YAML::Mark Node::Mark() const {
    return index_ >= 0 ? data_->items[size_t(index_)].mark : YAML::Mark::null_mark();
}

std::size_t Node::size() const {
    if (index_ < 0)
        return 0;
    const Item& item = data_->items[size_t(index_)];
    return item.type == Item::Type::Map ? item.children.size() / 2 : item.children.size();
}

Node Node::operator[](std::size_t i) const {
    if (!IsSequence() || i >= size())
        return {};
    return {data_, data_->items[size_t(index_)].children[i]};
}

Node Node::operator[](const char* key) const {
    for (std::size_t i = 0; IsMap() && i < size(); ++i) {
        const auto [k, v] = pair(i);
        if (k.IsScalar() && k.Scalar() == key)
            return v;
    }
    return {};
}

std::pair<Node, Node> Node::pair(std::size_t i) const {
    if (!IsMap() || i >= size())
        return {};
    const std::vector<int>& children = data_->items[size_t(index_)].children;
    return {Node(data_, children[2 * i]), Node(data_, children[2 * i + 1])};
}

Document::Document(const std::string& text, std::size_t mostNodes, const std::function<bool()>& stop)
    : data_(std::make_unique<Data>()) {
    if (FlowTooDeep(text))
        throw TooLarge{TooLarge::What::Depth};
    std::istringstream in(text);
    YAML::Parser parser(in);
    Builder builder(*data_, mostNodes, stop);
    parser.HandleNextDocument(builder);
    Data next;
    Builder nextBuilder(next, mostNodes, stop);
    if (parser.HandleNextDocument(nextBuilder) && !next.items.empty())
        more_ = next.items.front().mark;
}

Document::~Document() = default;

Node Document::Root() const {
    return data_->items.empty() ? Node() : Node(data_.get(), 0);
}

} // namespace YamlTree
