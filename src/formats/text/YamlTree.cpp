#include "formats/text/YamlTree.h"

#include <yaml.h>

namespace YamlTree {

struct Item {
    enum class Type { Null, Scalar, Map, Sequence, Alias } type;
    YamlTree::Mark mark;
    std::string tag;
    std::string value;
    std::vector<int> children; // a mapping's keys and values in turn
};

struct Data {
    std::vector<Item> items;
};

namespace {

const std::string kEmpty;

Mark MarkOf(const yaml_mark_t& mark) {
    return {int(mark.line), int(mark.column)};
}

std::string TagOf(const yaml_char_t* tag) {
    return tag ? std::string(reinterpret_cast<const char*>(tag)) : std::string();
}

// Characters the text's readers have always taken as they are, which libyaml, a reader of
// YAML 1.1, refuses (controls, DEL, C1 controls, U+FFFE and U+FFFF: YAML 1.2 takes them in
// quoted scalars, and YAML tools write them there) or reads as line breaks (U+0085, U+2028,
// U+2029). Each stands in for the parse as a character of plane 15 (U+F0000 and its own low
// bits) and is put back in every value. A text that holds characters of plane 15 itself is
// read as it is.
char32_t ShieldedCharacter(const std::string& text, std::size_t i, std::size_t& length) {
    const auto byte = [&](std::size_t k) {
        return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u;
    };
    const unsigned c = byte(i);
    length = 1;
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F)
        return c;
    if (c == 0xC2 && byte(i + 1) >= 0x80 && byte(i + 1) <= 0x9F) {
        length = 2;
        return byte(i + 1);
    }
    if (c == 0xE2 && byte(i + 1) == 0x80 && (byte(i + 2) == 0xA8 || byte(i + 2) == 0xA9)) {
        length = 3;
        return 0x2000 | (byte(i + 2) - 0x80);
    }
    if (c == 0xEF && byte(i + 1) == 0xBF && byte(i + 2) >= 0xBE) {
        length = 3;
        return 0xFF00 | (byte(i + 2) - 0x80);
    }
    return 0;
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

bool PlaneFifteenAt(const std::string& text, std::size_t i) {
    return static_cast<unsigned char>(text[i]) == 0xF3 && i + 1 < text.size() &&
           static_cast<unsigned char>(text[i + 1]) >= 0xB0;
}

// The text with each such character standing in plane 15; empty where there is none, or
// where the text holds plane 15 itself.
std::string Shielded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        const char32_t c = ShieldedCharacter(text, i, length);
        if (PlaneFifteenAt(text, i))
            return {};
        if (c && out.empty())
            out.assign(text, 0, i);
        if (c)
            AppendUtf8(out, 0xF0000 | c);
        else if (!out.empty())
            out.append(text, i, length);
        i += length;
    }
    return out;
}

void Unshield(std::string& value) {
    if (value.find('\xF3') == std::string::npos)
        return;
    std::string out;
    for (std::size_t i = 0; i < value.size();) {
        if (PlaneFifteenAt(value, i) && i + 3 < value.size()) {
            const char32_t code = ((static_cast<unsigned char>(value[i + 1]) & 0x3F) << 12) |
                                  ((static_cast<unsigned char>(value[i + 2]) & 0x3F) << 6) |
                                  (static_cast<unsigned char>(value[i + 3]) & 0x3F);
            AppendUtf8(out, code & 0xFFFF);
            i += 4;
        } else {
            out += value[i++];
        }
    }
    value = std::move(out);
}

// Builds the tree from the parser's events, one document; false at the end of the stream.
class Builder {
public:
    Builder(Data& data, std::size_t mostNodes, const std::function<bool()>& stop, bool shielded)
        : data_(data), mostNodes_(mostNodes), stop_(stop), shielded_(shielded) {}

    void Event(const yaml_event_t& event) {
        const YamlTree::Mark mark = MarkOf(event.start_mark);
        switch (event.type) {
        case YAML_SCALAR_EVENT: {
            const auto& s = event.data.scalar;
            std::string value(reinterpret_cast<const char*>(s.value), s.length);
            std::string tag = TagOf(s.tag);
            if (shielded_) {
                Unshield(value);
                Unshield(tag);
            }
            // The library the text was first read with gives a plain scalar with no tag as "?",
            // any other as "!", and a plain null (nothing, ~, null) as a null.
            if (tag.empty()) {
                const bool plain = s.style == YAML_PLAIN_SCALAR_STYLE;
                if (plain && (value.empty() || value == "~" || value == "null" || value == "Null" ||
                              value == "NULL")) {
                    Add({Item::Type::Null, mark, {}, {}, {}});
                    break;
                }
                tag = plain ? "?" : "!";
            }
            Add({Item::Type::Scalar, mark, std::move(tag), std::move(value), {}});
            break;
        }
        case YAML_ALIAS_EVENT:
            // An alias repeats a node by reference; the codeplug text takes none.
            Add({Item::Type::Alias, mark, {}, {}, {}});
            break;
        case YAML_SEQUENCE_START_EVENT:
            Open(Add({Item::Type::Sequence, mark, TagOrAny(event.data.sequence_start.tag), {}, {}}));
            break;
        case YAML_MAPPING_START_EVENT:
            Open(Add({Item::Type::Map, mark, TagOrAny(event.data.mapping_start.tag), {}, {}}));
            break;
        case YAML_SEQUENCE_END_EVENT:
        case YAML_MAPPING_END_EVENT:
            open_.pop_back();
            break;
        default:
            break;
        }
    }

private:
    std::string TagOrAny(const yaml_char_t* tag) const {
        std::string given = tag ? TagOf(tag) : std::string("?");
        if (shielded_)
            Unshield(given);
        return given;
    }
    void Open(int index) {
        open_.push_back(index);
        // Our readers walk the tree by recursion: a text nested deeper than any codeplug text
        // is refused before it could exhaust the stack.
        if (open_.size() > std::size_t(kDeepest))
            throw TooLarge{TooLarge::What::Nesting};
    }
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
    bool shielded_;
};

// Whether flow collections nest deeper than kDeepestFlow, found before the parse: a text of
// brackets nested a million deep would hold the parser's stacks as long. Quoted scalars and
// comments are passed over; a bracket within a plain scalar may count, which matters only
// past the depth no codeplug text comes near.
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

// The parser and its last event, given back however the parse ends.
class Parser {
public:
    explicit Parser(const std::string& text) {
        yaml_parser_initialize(&parser_);
        yaml_parser_set_input_string(&parser_, reinterpret_cast<const unsigned char*>(text.data()),
                                     text.size());
        yaml_parser_set_encoding(&parser_, YAML_UTF8_ENCODING);
    }
    ~Parser() {
        if (held_)
            yaml_event_delete(&event_);
        yaml_parser_delete(&parser_);
    }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    const yaml_event_t& Next() {
        if (held_)
            yaml_event_delete(&event_);
        held_ = false;
        if (!yaml_parser_parse(&parser_, &event_)) {
            SyntaxError error;
            if (parser_.error != YAML_READER_ERROR)
                error.mark = MarkOf(parser_.problem_mark);
            error.message = parser_.problem ? parser_.problem : "";
            if (parser_.context)
                error.message += std::string(" (") + parser_.context + ")";
            throw error;
        }
        held_ = true;
        return event_;
    }

private:
    yaml_parser_t parser_{};
    yaml_event_t event_{};
    bool held_ = false;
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

Mark Node::Mark() const {
    return index_ >= 0 ? data_->items[size_t(index_)].mark : YamlTree::Mark();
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
    const std::string shielded = Shielded(text);
    Parser parser(shielded.empty() ? text : shielded);
    Builder builder(*data_, mostNodes, stop, !shielded.empty());
    bool started = false;
    for (;;) {
        const yaml_event_t& event = parser.Next();
        if (event.type == YAML_STREAM_END_EVENT)
            break;
        if (event.type == YAML_DOCUMENT_START_EVENT) {
            if (started) {
                // The second document is shown where its first node begins.
                const yaml_event_t& first = parser.Next();
                if (first.type != YAML_DOCUMENT_END_EVENT)
                    more_ = MarkOf(first.start_mark);
                break;
            }
            started = true;
        }
        builder.Event(event);
    }
}

Document::~Document() = default;

Node Document::Root() const {
    return data_->items.empty() ? Node() : Node(data_.get(), 0);
}

} // namespace YamlTree
