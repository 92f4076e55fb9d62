#pragma once
// A YAML text as a light tree with the place of every node, read by libyaml's event parser:
// a node tree of a library costs several times the parse itself for a codeplug's text; this
// one keeps just what the codeplug text's reader asks.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace YamlTree {

// Where a node begins: line and column from 0 (the column in characters); -1 where unknown.
struct Mark {
    int line = -1;
    int column = -1;
};

struct Data;

class Node {
public:
    Node() = default;
    Node(const Data* data, int index) : data_(data), index_(index) {}
    explicit operator bool() const { return index_ >= 0; }
    bool IsMap() const;
    bool IsSequence() const;
    bool IsScalar() const;
    bool IsNull() const;
    // A reference to a node given elsewhere ("*name").
    bool IsAlias() const;
    const std::string& Scalar() const;
    // "!" for a quoted scalar, "?" for a plain one, the tag when one is given ("!stored").
    const std::string& Tag() const;
    YamlTree::Mark Mark() const;
    // Entries of a sequence, pairs of a mapping.
    std::size_t size() const;
    Node operator[](std::size_t i) const;   // of a sequence
    Node operator[](const char* key) const; // of a mapping; an empty node when it has no such key
    // The key and value of pair i of a mapping.
    std::pair<Node, Node> pair(std::size_t i) const;

private:
    const Data* data_ = nullptr;
    int index_ = -1;
};

// The first document of a text, read by libyaml's event parser. Throws SyntaxError where the
// text is no YAML, Stopped as soon as `stop` says so (it is asked every few hundred nodes), and
// TooLarge for a text of more than `mostNodes` nodes, of flow collections ("[", "{") nested
// deeper than kDeepestFlow or of collections nested deeper than kDeepest. A node costs the tree
// some hundred bytes, and the readers walk it by recursion: the limits keep what a text costs
// within bounds, whatever it holds.
struct SyntaxError {
    YamlTree::Mark mark;
    std::string message;
};
struct Stopped {};
struct TooLarge {
    enum class What { Nodes, Depth, Nesting } what;
};
constexpr int kDeepestFlow = 64;
constexpr int kDeepest = 100;
class Document {
public:
    Document(const std::string& text, std::size_t mostNodes, const std::function<bool()>& stop = {});
    ~Document();
    Node Root() const;
    // Where a second document begins, when the text holds one.
    bool HasMore() const { return more_.line >= 0; }
    YamlTree::Mark MoreMark() const { return more_; }

private:
    std::unique_ptr<Data> data_;
    YamlTree::Mark more_;
};

} // namespace YamlTree
