/*
 * Builds YAML text one character at a time into text_, tracking the column and whether the current
 * line ends in a comment. Each scalar, number or group start first calls Prepare, which writes the
 * punctuation and indentation that the innermost group needs. StartedNode then counts the node in
 * that group, and RestoreLocal drops the one-node Flow/Block and DoubleQuoted/Auto settings.
 * groups_ is a stack of open maps and sequences, and current_ is the column of the innermost
 * group's block content, so each BeginGroup needs its EndGroup. A scalar is written plain when
 * Plain accepts it and no DoubleQuoted is in force; otherwise it goes through DoubleQuoted.
 */
#include "formats/text/YamlWriter.h"

namespace {

bool Blank(char c) {
    return c == ' ' || c == '\t';
}

// A line break as the library reads one: "\n" or "\r\n" (a lone "\r" is none).
bool BreakAt(const std::string& s, std::size_t i) {
    return i < s.size() && (s[i] == '\n' || (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n'));
}

bool BlankOrBreakAt(const std::string& s, std::size_t i) {
    return (i < s.size() && Blank(s[i])) || BreakAt(s, i);
}

// The library's test of a value it may write without quotes.
bool Plain(const std::string& s, bool flow) {
    if (s.empty() || s == "~" || s == "null" || s == "Null" || s == "NULL")
        return false;
    const char first = s[0];
    if (BlankOrBreakAt(s, 0) ||
        std::string_view(flow ? "?,[]{}#&*!|>'\"%@`" : ",[]{}#&*!|>'\"%@`").find(first) !=
            std::string_view::npos)
        return false;
    if (flow ? ((first == '-' || first == ':') && (s.size() == 1 || Blank(s[1])))
             : ((first == '-' || first == '?' || first == ':') && (s.size() == 1 || BlankOrBreakAt(s, 1))))
        return false;
    if (s.back() == ' ')
        return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const bool last = i + 1 == s.size();
        if (c == ':' && (last || BlankOrBreakAt(s, i + 1) ||
                         (flow && (s[i + 1] == ',' || s[i + 1] == ']' || s[i + 1] == '}'))))
            return false;
        if (flow && std::string_view(",?[]{}").find(char(c)) != std::string_view::npos)
            return false;
        if (BlankOrBreakAt(s, i)) {
            const std::size_t next = i + (s[i] == '\r' ? 2 : 1);
            if (next < s.size() && s[next] == '#')
                return false;
        }
        // What YAML does not print, a byte order mark, a line break, a tab.
        if (c < 0x20 && c != '\r')
            return false;
        if (c == 0x7F || (c == '\r' && BreakAt(s, i)))
            return false;
        if (c == 0xC2 && !last) {
            const unsigned char next = static_cast<unsigned char>(s[i + 1]);
            if (next >= 0x80 && next <= 0x9F && next != 0x85)
                return false;
        }
        if (c == 0xEF && s.compare(i, 3, "\xEF\xBB\xBF") == 0)
            return false;
    }
    return true;
}

// The next character of a UTF-8 text; a byte that starts no character, and a non-character
// (U+FDD0 to U+FDEF, the last two of each plane), stand for U+FFFD.
char32_t NextCharacter(const std::string& s, std::size_t& i) {
    // i moves past the lead byte first. A bad lead or a bad continuation therefore consumes one
    // byte only, and the next call starts at the byte after it.
    const unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80)
        return c;
    const int more = c >= 0xF0 && c <= 0xF4 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c <= 0xDF ? 1 : -1;
    if (more < 0 || i + std::size_t(more) > s.size())
        return 0xFFFD;
    // Keeps the lead's payload bits, masking with 0x1F, 0x0F or 0x07 for 1, 2 or 3 more bytes.
    // Example: "\xC3\xA9" gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    char32_t code = c & (0x3F >> more);
    for (int k = 0; k < more; ++k) {
        const unsigned char n = static_cast<unsigned char>(s[i + std::size_t(k)]);
        if ((n & 0xC0) != 0x80)
            return 0xFFFD;
        code = (code << 6) | (n & 0x3F);
    }
    i += std::size_t(more);
    // (code & 0xFFFE) == 0xFFFE catches U+FFFE, U+FFFF and the same pair at the end of each higher
    // plane, such as U+1FFFF. Surrogates and values above U+10FFFF also become U+FFFD.
    if ((code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE ||
        (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0xFFFD;
    return code;
}

// The character that starts at `start` as the library writes it: itself, or U+FFFD for a byte
// that starts none.
std::string Character(const std::string& s, std::size_t start, std::size_t end, char32_t code) {
    // A real U+FFFD in the input is copied as its own three bytes. Any other U+FFFD came from a
    // bad byte or a non-character, so the replacement is written instead.
    if (code == 0xFFFD && s.compare(start, 3, "\xEF\xBF\xBD") != 0)
        return "\xEF\xBF\xBD";
    return s.substr(start, end - start);
}

void AppendEscape(std::string& out, char32_t code) {
    static const char digits[] = "0123456789abcdef";
    const int count = code < 0xFF ? 2 : code < 0xFFFF ? 4 : 8;
    out += '\\';
    out += count == 2 ? 'x' : count == 4 ? 'u' : 'U';
    for (int d = count; d > 0; --d)
        out += digits[(code >> (4 * (d - 1))) & 0xF];
}

std::string DoubleQuoted(const std::string& s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t start = i;
        const char32_t code = NextCharacter(s, i);
        switch (code) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (code < 0x20 || (code >= 0x80 && code <= 0xA0) || code == 0xFEFF)
                AppendEscape(out, code);
            else
                out += Character(s, start, i, code);
        }
    }
    out += '"';
    return out;
}

} // namespace

void YamlWriter::Put(char c) {
    text_ += c;
    // A newline ends any comment on the line and resets the column that indentation and comment
    // alignment rely on.
    if (c == '\n') {
        column_ = 0;
        inComment_ = false;
    } else {
        ++column_;
    }
}

void YamlWriter::Put(const std::string& s) {
    for (char c : s)
        Put(c);
}

void YamlWriter::IndentTo(int column) {
    while (column_ < column)
        Put(' ');
}

void YamlWriter::SpaceOrIndentTo(bool space, int column) {
    // A node can't follow a comment on the same line, so a pending comment's line is broken first.
    if (inComment_)
        Put('\n');
    if (column_ > 0 && space)
        Put(' ');
    IndentTo(column);
}

int YamlWriter::LastIndent() const {
    // Gives the column at which the parent laid out its content: current_ less the step that was
    // added on entering this group. Example: with indent 2 and a map inside a top-level sequence,
    // current_ is 2 and the outer step is 2, so the result is 0. With one group or none open, the
    // result is 0.
    return groups_.size() <= 1 ? 0 : current_ - groups_[groups_.size() - 2].indent;
}

// Puts the stream where the next node (or, for None, a comment) goes: the "- " of a block
// sequence, the ": " after a key, the comma of a flow.
void YamlWriter::Prepare(Node child) {
    const bool scalarOrFlow = child == Node::Scalar || child == Node::FlowSeq || child == Node::FlowMap;
    if (groups_.empty()) {
        if (scalarOrFlow)
            SpaceOrIndentTo(false, 0);
        return;
    }
    Group& group = groups_.back();
    if (group.flow) {
        const int last = LastIndent();
        // If a comment came since the last node, that comment's own Prepare already wrote this
        // punctuation, so it is not written twice.
        if (!nonContent_) {
            if (inComment_)
                Put('\n');
            IndentTo(last);
            // In a flow map an odd count means a key was just written, so ':' goes before the
            // value. The first child gets the opener and the others a comma. Example: {a: 1, b: 2}
            // puts '{' before a, ':' before 1 and ',' before b.
            if (group.map && group.children % 2 == 1)
                Put(':');
            else if (group.children == 0)
                Put(group.map ? '{' : '[');
            else
                Put(',');
        }
        if (scalarOrFlow)
            SpaceOrIndentTo(group.children > 0, last);
        return;
    }
    const int next = current_ + group.indent;
    if (!group.map) {
        if (child == Node::None)
            return;
        if (group.children > 0 || inComment_)
            Put('\n');
        IndentTo(current_);
        Put('-');
        // With indent 2 at column 0 this writes "- ". A nested block map's first key then pads to
        // column 2 on the same line, giving "- a: 1".
        if (scalarOrFlow)
            SpaceOrIndentTo(false, next);
        else if (child == Node::BlockSeq || inComment_)
            Put('\n');
        return;
    }
    // An even count means a key comes next.
    if (group.children % 2 == 0) {
        if (child == Node::None)
            return;
        if (!nonContent_ && group.children > 0)
            Put('\n');
        if (scalarOrFlow)
            SpaceOrIndentTo(false, current_);
        return;
    }
    // The colon is written once. If a comment came between key and value, the comment's Prepare
    // already wrote it.
    if (!nonContent_)
        Put(':');
    if (scalarOrFlow)
        SpaceOrIndentTo(true, next);
    else if (child != Node::None)
        Put('\n');
}

// A setting for the next node: what it was is kept for the node's end.
void YamlWriter::SetLocal(bool& setting, bool& changed, bool& saved, bool value) {
    // Only the first change before a node records the old value, so "Flow, Block" still restores
    // what held before both.
    if (!changed)
        saved = setting;
    changed = true;
    setting = value;
}

void YamlWriter::RestoreLocal() {
    if (localFlow_)
        flow_ = flowSaved_;
    if (localQuoted_)
        quoted_ = quotedSaved_;
    localFlow_ = localQuoted_ = false;
}

void YamlWriter::StartedNode() {
    if (!groups_.empty())
        ++groups_.back().children;
    nonContent_ = false;
}

void YamlWriter::BeginGroup(bool map) {
    // Inside a flow group every nested group is flow too.
    const bool flow = flow_ || (!groups_.empty() && groups_.back().flow);
    Prepare(flow ? (map ? Node::FlowMap : Node::FlowSeq) : (map ? Node::BlockMap : Node::BlockSeq));
    StartedNode();
    current_ += groups_.empty() ? 0 : groups_.back().indent;
    // Pending one-node settings move onto the group, so flow_ and quoted_ hold for all its
    // children and come back at EndGroup. Clearing the local flags below keeps the first child's
    // RestoreLocal from undoing them.
    groups_.push_back({map, flow, indent_, 0, localFlow_, flowSaved_, localQuoted_, quotedSaved_});
    localFlow_ = localQuoted_ = false;
}

void YamlWriter::EndGroup(bool map) {
    Group& group = groups_.back();
    const bool wasFlow = group.flow;
    if (group.children == 0)
        group.flow = true;
    if (group.flow) {
        if (inComment_)
            Put('\n');
        IndentTo(current_);
        // The opener is still needed in two cases: a block group turned flow because it is empty,
        // or an empty flow group whose opener no comment has written.
        if (!wasFlow || (group.children == 0 && !nonContent_))
            Put(map ? '{' : '[');
        Put(map ? '}' : ']');
    }
    // The group is copied before pop_back so that its saved settings stay readable.
    const Group ended = group;
    groups_.pop_back();
    current_ -= groups_.empty() ? 0 : groups_.back().indent;
    RestoreLocal();
    if (ended.hadFlow)
        flow_ = ended.flowBefore;
    if (ended.hadQuoted)
        quoted_ = ended.quotedBefore;
    nonContent_ = false;
}

YamlWriter& YamlWriter::operator<<(YAML::EMITTER_MANIP manip) {
    switch (manip) {
    case YAML::BeginMap:
        BeginGroup(true);
        break;
    case YAML::EndMap:
        EndGroup(true);
        break;
    case YAML::BeginSeq:
        BeginGroup(false);
        break;
    case YAML::EndSeq:
        EndGroup(false);
        break;
    case YAML::Flow:
    case YAML::Block:
        SetLocal(flow_, localFlow_, flowSaved_, manip == YAML::Flow);
        break;
    case YAML::DoubleQuoted:
    case YAML::Auto:
        SetLocal(quoted_, localQuoted_, quotedSaved_, manip == YAML::DoubleQuoted);
        break;
    default: // Key, Value
        break;
    }
    return *this;
}

YamlWriter& YamlWriter::operator<<(const YAML::_Comment& comment) {
    Prepare(Node::None);
    // A comment after content on a line is set off by two spaces. Its column is kept so that the
    // later lines of a multi-line comment align under the first "# ".
    if (column_ > 0)
        Put("  ");
    const int column = column_;
    Put("# ");
    inComment_ = true;
    for (std::size_t i = 0; i < comment.content.size();) {
        const std::size_t start = i;
        const char32_t code = NextCharacter(comment.content, i);
        if (code == '\n') {
            Put('\n');
            IndentTo(column);
            Put("# ");
            inComment_ = true;
        } else {
            Put(Character(comment.content, start, i, code));
        }
    }
    // Tells the next Prepare to skip the punctuation that this comment's Prepare already wrote.
    nonContent_ = true;
    return *this;
}

YamlWriter& YamlWriter::operator<<(const std::string& scalar) {
    // Quoting is decided against the innermost group's flow, because Plain's rules differ there.
    const bool quoted = quoted_ || !Plain(scalar, !groups_.empty() && groups_.back().flow);
    Prepare(Node::Scalar);
    Put(quoted ? DoubleQuoted(scalar) : scalar);
    StartedNode();
    RestoreLocal();
    return *this;
}

void YamlWriter::WriteNumber(const std::string& digits) {
    // Numbers are never quoted, even under DoubleQuoted, but they still clear pending one-node
    // settings.
    Prepare(Node::Scalar);
    Put(digits);
    StartedNode();
    RestoreLocal();
}
