#pragma once
// The live display of the radios in progress on a terminal (the programming line's ports, the
// radios of several ports at once): what each is doing, on one line while they fit in the
// terminal's width, else one line a radio, each cut to the width; drawn again when the
// terminal is resized.
#include <QObject>
#include <QString>
#include <QStringList>

class QSocketNotifier;

namespace CliTerminal {

class LiveDisplay : public QObject {
public:
    LiveDisplay();
    ~LiveDisplay() override;
    // Shows these parts (one a radio), in place of what was shown; none shows nothing.
    void show(const QStringList& parts);
    // Takes the display off the terminal, so that a message can be printed; show() brings it
    // back.
    void clear();
    // Leaves what is shown on the terminal, as the last state of the radios, and goes below it.
    void keep();

private:
    void draw();
    void resized();

    QStringList m_parts;
    QList<int> m_drawn; // the columns of each line now on the terminal
    QSocketNotifier* m_resize = nullptr;
};

// The columns a text takes on a terminal: two for a wide (CJK) character.
int TerminalColumns(const QString& text);

} // namespace CliTerminal
