/*
 * While the object lives, it installs a message-box responder that checks each shown text against
 * the front of a queue of expected steps. A mismatch is recorded and leaves the queue as it was.
 * problems() reports those mismatches along with every step that was never consumed.
 */
#include "support/MessageScript.h"

MessageScript::MessageScript() {
    MessageBox::setResponder([this](const QString& text, MessageBox::Buttons buttons, MessageBox::Icon,
                                    const QString&) {
        shown.append(text);
        // Only the front step is compared, so one unexpected box does not skip past the step that
        // was due.
        if (m_steps.empty() || m_steps.front().text != text) {
            m_problems.append(
                QStringLiteral("unexpected message: \"%1\"%2")
                    .arg(text, m_steps.empty()
                                   ? QString()
                                   : QStringLiteral(" (expected \"%1\")").arg(m_steps.front().text)));
            // A box offering only Ok is answered Ok; any other set of buttons gets Cancel.
            return buttons == MessageBox::Buttons::Ok ? MessageBox::Answer::Ok : MessageBox::Answer::Cancel;
        }
        // The step is copied and popped before `during` runs, so a box opened from inside `during`
        // is matched against the following step.
        Step step = m_steps.front();
        m_steps.pop_front();
        if (step.during)
            step.during();
        return step.answer;
    });
}

MessageScript::~MessageScript() {
    MessageBox::setResponder({});
}

MessageScript& MessageScript::expect(const QString& text, MessageBox::Answer answer,
                                     std::function<void()> during) {
    m_steps.push_back(Step{text, answer, std::move(during)});
    return *this;
}

QString MessageScript::problems() const {
    QStringList all = m_problems;
    for (const Step& step : m_steps)
        all.append(QStringLiteral("message never shown: \"%1\"").arg(step.text));
    return all.join(QLatin1Char('\n'));
}
