/*
 * Reads the first YAML document of a text into a flat list of items, built from yaml-cpp parse
 * events. Each item records its kind, position, tag, scalar text and the indices of its children.
 * Node is a pointer to that list plus an index, where a negative index stands for an absent node
 * that answers every query as empty. Document owns the list. It also records where a second
 * document starts, if the text has one.
 */
#include "core/YamlTree.h"

#include <sstream>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/parser.h>

namespace YamlTree {

// Children hold indices into the same vector rather than pointers, so a push_back that reallocates
// leaves them valid.
struct Item {
    enum class Type { Null, Scalar, Map, Sequence, Alias } type;
    YAML::Mark mark;
    std::string tag;
    std::string value;
    std::vector<int> children; // a mapping's keys and values in turn
};

// Index 0 is the first node of the document, which is its root.
struct Data {
    std::vector<Item> items;
};

namespace {

// Absent nodes return a reference to this static empty string, so the reference stays valid for
// any caller.
const std::string kEmpty;

// Turns parse events into items. Each container is kept on the open_ stack from its start event to
// its end event, so every item in between lands in its children.
class Builder : public YAML::EventHandler {
public:
    explicit Builder(Data& data) : data_(data) {}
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
        Add({Item::Type::Scalar, mark, tag, value, {}});
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t,
                         YAML::EmitterStyle::value) override {
        // Pushed after Add, so the container itself becomes a child of the enclosing one, not of
        // itself.
        open_.push_back(Add({Item::Type::Sequence, mark, tag, {}, {}}));
    }
    void OnSequenceEnd() override { open_.pop_back(); }
    void OnMapStart(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t,
                    YAML::EmitterStyle::value) override {
        open_.push_back(Add({Item::Type::Map, mark, tag, {}, {}}));
    }
    void OnMapEnd() override { open_.pop_back(); }

private:
    // The new item's index is taken before the push. The item is linked to the innermost open
    // container, so a parent always has a lower index than its children.
    int Add(Item item) {
        const int index = int(data_.items.size());
        data_.items.push_back(std::move(item));
        if (!open_.empty())
            data_.items[size_t(open_.back())].children.push_back(index);
        return index;
    }
    Data& data_;
    std::vector<int> open_;
};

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
    // A map's children alternate key and value, so its size counts pairs. For example, 6 children
    // give 3.
    return item.type == Item::Type::Map ? item.children.size() / 2 : item.children.size();
}

Node Node::operator[](std::size_t i) const {
    // Indexing by number works only on sequences. Any other node, or an index past the end, gives
    // an absent node.
    if (!IsSequence() || i >= size())
        return {};
    return {data_, data_->items[size_t(index_)].children[i]};
}

Node Node::operator[](const char* key) const {
    // The scan is linear. With a duplicate key the first pair wins, and keys that are not scalars
    // never match.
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
    // Pair i is made of children 2i and 2i+1. For example, pair 1 is children[2] and children[3].
    return {Node(data_, children[2 * i]), Node(data_, children[2 * i + 1])};
}

Document::Document(const std::string& text) : data_(std::make_unique<Data>()) {
    std::istringstream in(text);
    YAML::Parser parser(in);
    Builder builder(*data_);
    // Parse errors thrown by yaml-cpp are not caught here and leave the constructor.
    parser.HandleNextDocument(builder);
    Data next;
    // The next document goes into a separate list, so Root only ever sees the first one. From that
    // list only the position of its first item is kept.
    Builder nextBuilder(next);
    if (parser.HandleNextDocument(nextBuilder) && !next.items.empty())
        more_ = next.items.front().mark;
}

Document::~Document() = default;

Node Document::Root() const {
    // With no events there is no item 0, so Root returns an absent node.
    return data_->items.empty() ? Node() : Node(data_.get(), 0);
}

} // namespace YamlTree
