#include "platform/widgets/ItemViewKeys.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>

namespace {

class EditorKeys : public QObject {
public:
    EditorKeys(QWidget* viewport, std::function<void()> escape)
        : QObject(viewport), Escape(std::move(escape)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The view takes the keys typed on it; only those an editor left come to the viewport.
        if (event->type() != QEvent::KeyPress)
            return false;
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && Escape)
            Escape();
        return true;
    }

private:
    std::function<void()> Escape;
};

} // namespace

void KeepEditorKeys(QAbstractItemView* view, std::function<void()> escape) {
    QWidget* viewport = view->viewport();
    viewport->installEventFilter(new EditorKeys(viewport, std::move(escape)));
}
