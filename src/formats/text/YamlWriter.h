#pragma once
// Writes a YAML text from the same stream of manipulators, keys and values that the YAML
// library's emitter takes, byte for byte as that emitter writes it, for the part of it the
// codeplug text uses: block and flow mappings and sequences, plain and double-quoted scalars,
// whole numbers and comments. The library's emitter runs regular expressions over every value
// and costs the decode of a codeplug several times all the rest; this one looks at each byte
// once. Its tests hold it to the library's own output.
#include <string>
#include <type_traits>
#include <vector>
#include <yaml-cpp/emittermanip.h>

class YamlWriter {
public:
    void SetIndent(int spaces) { indent_ = spaces; }

    // BeginMap, EndMap, BeginSeq, EndSeq, Flow, Block, DoubleQuoted, Auto; Key and Value say
    // nothing the order of the entries does not.
    YamlWriter& operator<<(YAML::EMITTER_MANIP manip);
    YamlWriter& operator<<(const YAML::_Comment& comment);
    YamlWriter& operator<<(const std::string& scalar);
    YamlWriter& operator<<(const char* scalar) { return *this << std::string(scalar); }
    template <typename N, typename = std::enable_if_t<std::is_integral_v<N> && !std::is_same_v<N, bool>>>
    YamlWriter& operator<<(N number) {
        WriteNumber(std::to_string(number));
        return *this;
    }

    const char* c_str() const { return text_.c_str(); }
    std::size_t size() const { return text_.size(); }

private:
    enum class Node { None, Scalar, FlowSeq, FlowMap, BlockSeq, BlockMap };
    struct Group {
        bool map;
        bool flow;
        int indent;
        int children = 0;
        // The settings the manipulators before the group changed, restored at its end.
        bool hadFlow, flowBefore, hadQuoted, quotedBefore;
    };

    void Put(char c);
    void Put(const std::string& s);
    void IndentTo(int column);
    void SpaceOrIndentTo(bool space, int column);
    void Prepare(Node child);
    void StartedNode();
    static void SetLocal(bool& setting, bool& changed, bool& saved, bool value);
    void RestoreLocal();
    void BeginGroup(bool map);
    void EndGroup(bool map);
    void WriteNumber(const std::string& digits);
    int CurrentIndent() const { return current_; }
    int LastIndent() const;

    std::string text_;
    int column_ = 0;
    bool inComment_ = false;  // the line ends in a comment
    bool nonContent_ = false; // a comment since the last node
    int indent_ = 2;
    int current_ = 0;
    std::vector<Group> groups_;
    // The settings the next node takes (and a group keeps until its end), and what they were.
    bool flow_ = false, quoted_ = false;
    bool localFlow_ = false, localQuoted_ = false; // changed since the last node
    bool flowSaved_ = false, quotedSaved_ = false;
};
