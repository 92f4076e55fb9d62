/*
 * Tests CharValidator, a QValidator that accepts text only when every character is in an allowed
 * set and the length is within a maximum, optionally raising small letters and allowing one
 * leading minus. A data table drives the fixed-rule form, and a second test gives the allowed set
 * and length as lambdas to show they are read again at each validate call.
 */
#include "platform/widgets/CharValidator.h"

#include <QtTest>

class tst_CharValidator : public QObject {
    Q_OBJECT
private slots:
    void validate_data() {
        QTest::addColumn<QString>("allowed");
        QTest::addColumn<bool>("upperCase");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<bool>("leadingMinus");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("output");
        const QString digits = QStringLiteral("0123456789");
        const QString name = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-");
        // Exactly six digits at a maximum of 6 is still accepted.
        QTest::newRow("digits") << digits << false << 6 << false << "123456" << true << "123456";
        QTest::newRow("empty") << digits << false << 6 << false << "" << true << "";
        QTest::newRow("too long") << digits << false << 6 << false << "1234567" << false << "1234567";
        QTest::newRow("letter") << digits << false << 6 << false << "12a" << false << "12a";
        // With upper-casing on, validate rewrites the input to "Q" before checking it against the
        // capital-only set; with it off, "q" stays and is rejected.
        QTest::newRow("small letter raised") << name << true << 1 << false << "q" << true << "Q";
        QTest::newRow("small letter kept") << name << false << 1 << false << "q" << false << "q";
        // "é" is not in the set even with upper-casing on, and the input is left as typed.
        QTest::newRow("not ASCII") << name << true << 1 << false << QString::fromUtf8("é") << false
                                   << QString::fromUtf8("é");
        QTest::newRow("minus not offered") << digits << false << 3 << false << "-5" << false << "-5";
        QTest::newRow("leading minus") << digits << false << 3 << true << "-42" << true << "-42";
        // The minus counts toward the length: "-423" is 4 characters against a maximum of 3.
        QTest::newRow("minus counts") << digits << false << 3 << true << "-423" << false << "-423";
        QTest::newRow("minus inside") << digits << false << 3 << true << "4-2" << false << "4-2";
        QTest::newRow("two minus") << digits << false << 3 << true << "--2" << false << "--2";
    }
    void validate() {
        QFETCH(QString, allowed);
        QFETCH(bool, upperCase);
        QFETCH(int, maxLength);
        QFETCH(bool, leadingMinus);
        QFETCH(QString, input);
        QFETCH(bool, accepted);
        QFETCH(QString, output);
        CharValidator validator(allowed, upperCase, maxLength, nullptr);
        validator.setLeadingMinus(leadingMinus);
        int pos = 0;
        // Only Acceptable counts as accepted; Intermediate and Invalid are not told apart here.
        QCOMPARE(validator.validate(input, pos) == QValidator::Acceptable, accepted);
        // validate takes the text by reference, so this checks any rewrite it made.
        QCOMPARE(input, output);
    }

    // The allowed characters and the length are asked for at each check.
    void rulesFollowTheBox() {
        QString allowed = QStringLiteral("0123456789");
        int length = 2;
        // The lambdas capture by reference, so the changes below reach the validator without
        // rebuilding it.
        CharValidator validator([&] { return allowed; }, false, [&] { return length; }, nullptr);
        QString text = QStringLiteral("AB1");
        int pos = 0;
        // "AB1" fails both rules: A and B are not digits, and 3 characters exceed 2.
        QCOMPARE(validator.validate(text, pos), QValidator::Invalid);
        allowed = QStringLiteral("AB1");
        length = 3;
        QCOMPARE(validator.validate(text, pos), QValidator::Acceptable);
    }
};

QTEST_MAIN(tst_CharValidator)
#include "tst_CharValidator.moc"
