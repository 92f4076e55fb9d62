/*
 * Holds the character rules of the program's editable text fields and applies them. Rule builds
 * one table at its first call, indexed by TextField. Judge trims a text, capitalises it where the
 * rule says so, and notes refused characters and excess length. Holds and Reason build on Judge,
 * while Described and Reason use DescribedRule to turn a rule's character set into a short list a
 * person can read.
 */
#include "core/FieldRules.h"

#include "core/ModFunLang.h"
#include "core/ModShowFreFun.h"

#include <QStringList>
#include <array>

namespace FieldRules {
namespace {

// The printable ASCII characters (32 to 126) but the ones refused.
QString PrintableExcept(const QString& refused = QString()) {
    // The result is in ASCII order.
    QString characters;
    for (char16_t c = 32; c < 127; ++c)
        if (!refused.contains(QChar(c)))
            characters += QChar(c);
    return characters;
}

// "0-9, A-Z, "-"": runs of three or more neighbours as a span, the space by name; a set of
// nearly all printable characters by what it leaves out.
QString DescribedRule(const TextRule& rule) {
    const QString all = PrintableExcept();
    QString missing;
    for (QChar c : all)
        if (!rule.Characters.contains(c))
            missing += c;
    // A set that lacks at most five printable characters is described by what it lacks. The sizes
    // add up only when Characters holds printable characters alone, each once. The rule made from
    // PrintableExcept("\\~") lacks two characters, so it reads as all but those two; a rule that
    // lacks none uses text 7089.
    if (missing.size() <= 5 && rule.Characters.size() + missing.size() == all.size()) {
        QStringList left;
        for (QChar c : missing)
            left << QLatin1Char('"') + QString(c) + QLatin1Char('"');
        return left.isEmpty() ? ModFunLang::GetLangText(7089)
                              : ModFunLang::GetLangText(7090).arg(left.join(QStringLiteral(", ")));
    }
    QStringList parts;
    bool space = rule.Blanks;
    const QString& chars = rule.Characters;
    // Otherwise the characters are cut into runs of consecutive code points in their given order.
    // "0123456789", then the capitals, then "-" give "0-9, A-Z, "-""; a run of one or two
    // characters is quoted one character at a time.
    for (int i = 0; i < chars.size();) {
        int j = i;
        while (j + 1 < chars.size() && chars[j + 1].unicode() == chars[j].unicode() + 1)
            ++j;
        // The space is never listed. It sets the flag that wraps the list in text 7091, and a rule
        // that allows blanks sets that flag too.
        if (chars[i] == QLatin1Char(' ')) {
            space = true;
        } else if (j - i >= 2) {
            parts << QString(chars[i]) + QLatin1Char('-') + chars[j];
        } else {
            for (int k = i; k <= j; ++k)
                parts << QLatin1Char('"') + QString(chars[k]) + QLatin1Char('"');
        }
        i = j + 1;
    }
    const QString listed = parts.join(QStringLiteral(", "));
    return space ? ModFunLang::GetLangText(7091).arg(listed) : listed;
}

} // namespace

// The table is looked up by the enum's value and its entries sit in TextField order, so a new
// field needs its entry at the matching position.
const TextRule& Rule(TextField field) {
    // Made at the first call: editors take their rules while the program's statics are made.
    static const std::array<TextRule, std::size(kTextFields)> rules = [] {
        const QString digits = QStringLiteral("0123456789");
        const QString capitals = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        const QString signallingName = PrintableExcept(QStringLiteral("\\~"));
        return std::array<TextRule, std::size(kTextFields)>{{
            {digits + capitals + QLatin1Char('-'), true, true, kChannelNameLength}, // ChannelName
            {capitals + digits + QLatin1Char('-'), true, true, 7},                  // PowerOnText
            {digits, false, false, 6},                                              // PowerOnPassword
            {digits, false, false, 5},                                              // ContactCallId
            {digits + capitals + QLatin1Char(' '), true, false, 7},                 // ContactName
            {digits, false, false, 5},                                              // DtmfOwnId
            {signallingName, false, false, 7},                                      // TwoToneName
            {signallingName, false, false, 7},                                      // FiveToneName
            {PrintableExcept(), false, false, 7},                                   // FiveToneSpecialName
        }};
    }();
    return rules[std::size_t(field)];
}

Judged Judge(TextField field, const QString& text) {
    const TextRule& rule = Rule(field);
    Judged judged;
    QString t = text;
    // Trailing blanks are padding, so they neither count toward Length nor get judged.
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    judged.TooLong = t.size() > rule.Length;
    for (QChar c : t) {
        // Under the capitals rule, "ab-1" given for a channel name becomes "AB-1" with Capitalised
        // set, and it is still accepted.
        if (rule.Capitals && c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
            c = c.toUpper();
            judged.Capitalised = true;
        }
        // A blank passes wherever the rule allows blanks, even when Characters lacks it, as for
        // channel names.
        const bool blank = rule.Blanks && c == QLatin1Char(' ');
        if (!blank && !rule.Characters.contains(c) && !judged.Refused.contains(c))
            judged.Refused += c;
        judged.Text += c;
    }
    return judged;
}

bool Holds(TextField field, const QString& stored) {
    const Judged judged = Judge(field, ModShowFreFun::ShownText(stored));
    // A stored value must already be in capitals; a value that Judge had to capitalise does not
    // hold.
    return judged.Accepted() && !judged.Capitalised;
}

QString Described(TextField field) {
    return DescribedRule(Rule(field));
}

QString Reason(TextField field, const Judged& judged) {
    const TextRule& rule = Rule(field);
    QStringList reasons;
    if (!judged.Refused.isEmpty())
        reasons << ModFunLang::GetLangText(7088).arg(DescribedRule(rule),
                                                     ModShowFreFun::EscapeControls(judged.Refused));
    if (judged.TooLong)
        reasons << ModFunLang::GetLangText(7093).arg(rule.Length);
    // The capitals note appears only when nothing else is wrong, and it shows the capitalised text
    // cut to the field's length.
    if (judged.Capitalised && judged.Refused.isEmpty() && !judged.TooLong)
        reasons << ModFunLang::GetLangText(7092).arg(judged.Text.left(rule.Length));
    return reasons.join(QStringLiteral("; "));
}

} // namespace FieldRules
