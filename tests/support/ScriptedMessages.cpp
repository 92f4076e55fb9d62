/*
 * Installs a MessageBox responder that logs every box in m_shown and checks its text against the
 * next scripted entry. A mismatch or an unexpected box fails the running test. Entries come from
 * the constructor's list and from expect(), in that order.
 */
#include "support/ScriptedMessages.h"

#include <QTest>

ScriptedMessages::ScriptedMessages(std::initializer_list<Expected> script) : m_script(script) {
    MessageBox::setResponder([this](const QString& text, MessageBox::Buttons buttons, MessageBox::Icon icon,
                                    const QString& title) {
        m_shown.append({text, buttons, icon, title});
        if (m_script.isEmpty()) {
            QTest::qFail(qPrintable(QStringLiteral("unexpected message: ") + text), __FILE__, __LINE__);
            return MessageBox::Answer::Cancel;
        }
        const Expected next = m_script.takeFirst();
        if (next.text != text) {
            QTest::qFail(
                qPrintable(QStringLiteral("message \"%1\" where \"%2\" was expected").arg(text, next.text)),
                __FILE__, __LINE__);
        }
        // A mismatched text still uses up its entry and returns that entry's answer, so the later
        // entries stay in step.
        if (next.whileOpen)
            next.whileOpen();
        return next.answer;
    });
}

ScriptedMessages::~ScriptedMessages() {
    MessageBox::setResponder({});
    if (!m_script.isEmpty())
        QTest::qFail(qPrintable(QStringLiteral("expected message never shown: ") + m_script.first().text),
                     __FILE__, __LINE__);
}

void ScriptedMessages::expect(const QString& text, MessageBox::Answer answer,
                              std::function<void()> whileOpen) {
    m_script.append({text, answer, std::move(whileOpen)});
}
