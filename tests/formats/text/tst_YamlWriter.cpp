// Our YAML writer against the YAML library's emitter: the same stream of manipulators, keys,
// values and comments gives the same bytes, for scalars of every kind in every place and for
// random structures with comments anywhere.
#include "formats/text/YamlWriter.h"

#include <QRandomGenerator>
#include <QtTest>

#include <functional>
#include <yaml-cpp/yaml.h>

namespace {

// What a scalar may be made of: the characters YAML gives a meaning at the start, inside or
// at the end of a plain scalar, those it does not print, and words it reads as other types.
const std::vector<std::string> kPieces = {"a",
                                          "7",
                                          "-",
                                          "?",
                                          ":",
                                          " ",
                                          "\t",
                                          "\n",
                                          "\r",
                                          "#",
                                          ",",
                                          "[",
                                          "]",
                                          "{",
                                          "}",
                                          "&",
                                          "*",
                                          "!",
                                          "|",
                                          ">",
                                          "'",
                                          "\"",
                                          "%",
                                          "@",
                                          "`",
                                          "~",
                                          "null",
                                          "true",
                                          "\\",
                                          "\b",
                                          "\f",
                                          "\x01",
                                          "\x1F",
                                          "\x7F",
                                          ".",
                                          "\xC2\x80",
                                          "\xC2\x85",
                                          "\xC2\x9F",
                                          "\xC2\xA0",
                                          "\xEF\xBB\xBF",
                                          "中",
                                          "\xEF\xBF\xBE",
                                          "\xEF\xBF\xBF",
                                          "\xF0\x9F\x98\x80",
                                          "0x1F",
                                          "1.5",
                                          "-3",
                                          "\xC3\xBF",
                                          "\xEF\xBF\xBD",
                                          "off"};

// Plays one stream into both writers.
struct Both {
    // The library's emitter is the reference whose bytes ours must match.
    YAML::Emitter library;
    YamlWriter ours;
    // Both writers get the same indent before any item, so differences in their output come only
    // from how they write.
    Both() {
        library.SetIndent(2);
        ours.SetIndent(2);
    }
    // One template forwards manipulators, strings, integers and comments alike, so both writers
    // always receive the identical stream in the same order.
    template <typename T> Both& operator<<(const T& item) {
        library << item;
        ours << item;
        return *this;
    }
};

// All choices come from one seeded generator, so a seed reproduces the exact stream that failed.
class Generator {
public:
    explicit Generator(quint32 seed) : random_(seed) {}
    // Returns 0 to n-1. Below(1) is always 0.
    int Below(int n) { return int(random_.bounded(n)); }

    // Joins 0 to 4 pieces picked uniformly. Zero pieces gives the empty scalar.
    std::string Scalar() {
        std::string s;
        for (int n = Below(5); n > 0; --n)
            s += kPieces[size_t(Below(int(kPieces.size())))];
        return s;
    }
    // Three times in four the key is "key" plus a letter from a to z; otherwise it is a random
    // scalar, which tests keys that need quoting.
    std::string Key() { return Below(4) ? std::string("key") + char('a' + Below(26)) : Scalar(); }
    // A comment comes one time in six. Two in three of those are "note " plus a scalar; the rest
    // are a fixed comment of two lines.
    void MaybeComment(Both& out) {
        if (Below(6) == 0)
            out << YAML::Comment(Below(3) ? "note " + Scalar() : "two\nlines 中");
    }
    // Kinds: 0 is a plain scalar, 1 a double-quoted scalar, 2 an integer. An odd kind from 3 to 6
    // is a map and an even one a sequence, so 3 is a block map, 4 a block sequence, 5 a flow map
    // and 6 a flow sequence. Past depth 3 only scalars are drawn, which ends the recursion.
    void Value(Both& out, int depth) {
        const int kind = depth > 3 ? Below(3) : Below(7);
        if (kind == 0) {
            out << Scalar();
        } else if (kind == 1) {
            out << YAML::DoubleQuoted << Scalar();
        } else if (kind == 2) {
            // Gives an integer from -500 to 499.
            out << Below(1000) - 500;
        } else {
            if (kind >= 5)
                out << YAML::Flow;
            const bool map = kind % 2 == 1;
            out << (map ? YAML::BeginMap : YAML::BeginSeq);
            // From zero to three entries, so empty maps and sequences in both styles are written
            // too.
            for (int n = Below(4); n > 0; --n) {
                if (map) {
                    out << YAML::Key << Key();
                    // Only one key in eight tries for a comment between key and value, so such a
                    // comment comes one time in 48.
                    if (Below(8) == 0)
                        MaybeComment(out);
                    out << YAML::Value;
                }
                Value(out, depth + 1);
                MaybeComment(out);
            }
            out << (map ? YAML::EndMap : YAML::EndSeq);
        }
    }

private:
    QRandomGenerator random_;
};

} // namespace

Q_DECLARE_METATYPE(std::function<void(Generator&, Both&)>)

class tst_YamlWriter : public QObject {
    Q_OBJECT
private slots:
    void writesAsTheLibrary_data() {
        QTest::addColumn<std::function<void(Generator&, Both&)>>("generate");
        QTest::addColumn<int>("cases");
        // Each piece and each pair of pieces as a value in every place a scalar takes.
        QTest::newRow("scalars in every place")
            << std::function<void(Generator&, Both&)>([](Generator& g, Both& out) {
                   // One scalar fills every place: block value, block key, double-quoted value,
                   // flow map key and value, block sequence item and flow sequence items.
                   const std::string s = g.Scalar();
                   out << YAML::BeginMap << YAML::Key << "block" << YAML::Value << s << YAML::Key << s
                       << YAML::Value << YAML::DoubleQuoted << s << YAML::Key << "flow" << YAML::Value
                       << YAML::Flow << YAML::BeginMap << YAML::Key << s << YAML::Value << s << YAML::EndMap
                       << YAML::Key << "list" << YAML::Value << YAML::BeginSeq << s << YAML::Flow
                       << YAML::BeginSeq << s << s << YAML::EndSeq << YAML::EndSeq << YAML::EndMap;
               })
            << 3000;
        QTest::newRow("structures with comments")
            << std::function<void(Generator&, Both&)>([](Generator& g, Both& out) {
                   out << YAML::BeginMap;
                   // The top-level block map gets one to five entries, each with a chance of a
                   // comment after its key and after its value.
                   for (int n = 1 + g.Below(5); n > 0; --n) {
                       out << YAML::Key << g.Key();
                       g.MaybeComment(out);
                       out << YAML::Value;
                       g.Value(out, 0);
                       g.MaybeComment(out);
                   }
                   out << YAML::EndMap;
               })
            << 3000;
    }
    void writesAsTheLibrary() {
        QFETCH(std::function<void(Generator&, Both&)>, generate);
        QFETCH(int, cases);
        // A fresh first seed each run tries new cases, and each failure prints its seed so it can
        // be replayed.
        const quint32 first = QRandomGenerator::global()->generate();
        for (int i = 0; i < cases; ++i) {
            // Seeds are consecutive from the first, and the quint32 addition wraps past its
            // maximum.
            const quint32 seed = first + quint32(i);
            Generator g(seed);
            Both out;
            generate(g, out);
            if (!out.library.good())
                continue; // a stream the library refuses is none the text writes
            // Both byte arrays take size() bytes rather than stopping at the first NUL, so every
            // byte written is compared.
            const QByteArray library(out.library.c_str(), qsizetype(out.library.size()));
            const QByteArray ours(out.ours.c_str(), qsizetype(out.ours.size()));
            QVERIFY2(ours == library,
                     qPrintable(QStringLiteral("seed %1:\n%2\n---- the library:\n%3")
                                    .arg(seed)
                                    .arg(QString::fromUtf8(ours), QString::fromUtf8(library))));
        }
    }
};

QTEST_MAIN(tst_YamlWriter)
#include "tst_YamlWriter.moc"
