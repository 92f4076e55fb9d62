#pragma once
// The programming line's live display on a terminal: what each port in progress is doing,
// on one line while the ports fit in the terminal's width, else one line a port, each cut
// to the width; drawn again when the terminal is resized.
#include <QObject>
#include <QString>
#include <QStringList>

class QSocketNotifier;

namespace CliLine {

class LiveDisplay : public QObject {
public:
    LiveDisplay();
    ~LiveDisplay() override;
    // Shows these parts (one a port), in place of what was shown; none shows nothing.
    void show(const QStringList& parts);
    // Takes the display off the terminal, so that a message can be printed; show() brings it
    // back.
    void clear();

private:
    void draw();
    void resized();

    QStringList m_parts;
    QList<int> m_drawn; // the columns of each line now on the terminal
    QSocketNotifier* m_resize = nullptr;
};

// The columns a text takes on a terminal: two for a wide (CJK) character.
int TerminalColumns(const QString& text);

} // namespace CliLine
