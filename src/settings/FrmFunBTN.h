#pragma once
// A picker of nine key caps. Nothing opens it; it is kept complete for the key editor's theme.
#include <QDialog>
#include <array>

class QToolButton;

class FrmFunBTN : public QDialog {
    Q_OBJECT
public:
    explicit FrmFunBTN(QWidget* parent = nullptr);

    // The index of the last key cap picked, 0 to 8.
    static inline int FunctionButtonIndex = 0;

    std::array<QToolButton*, 9> Picture1{};

private:
    void Picture1_Click(int index);
};
