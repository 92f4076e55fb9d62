#pragma once
// The progress of a read or write. Showing it starts the session; the session's end
// closes it. Closing it by hand ends the session as a failure.
#include <QDialog>

class QLabel;
class QProgressBar;

class FrmProgress : public QDialog {
    Q_OBJECT
public:
    explicit FrmProgress(QWidget* parent = nullptr);
    ~FrmProgress() override;

    // On the open progress dialog, if there is one.
    static void SetProgressValue(long value);
    static void CloseOpenForm();
    static FrmProgress* OpenForm();

    void ProgressChangShowByLanguage();

    QProgressBar* ProgressBar1;
    QLabel* Label1;
    QLabel* Label2;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    bool m_started = false;
    bool m_closing = false;
};
