#pragma once
// CBugReportDlg: the "Send Bug Report" window. The user describes the fault;
// the window adds the facts (source, game window, last signature, the log's
// end) and lets the user copy or save the whole text. Nothing is sent. The
// play loop pauses its monitor while this window is open, so the log and the
// status line stay as they were when the report was asked for.

#include <QDialog>
#include <QString>

#include "play/bug_report.h"

class QLabel;
class QPlainTextEdit;

// The title the play loop looks for.
inline constexpr const char* kBugReportTitle = "Send Bug Report";

class CBugReportDlg : public QDialog {
    Q_OBJECT
  public:
    // Deletes itself when closed.
    CBugReportDlg(play::BugReportFacts facts, QWidget* parent);

    // The whole report as it would be copied or saved now.
    QString ReportText() const;
    // Writes the report to path, replacing the file whole. False, with the
    // reason shown in the window and logged, when it cannot be written.
    bool SaveTo(const QString& path);
    // What the window last told the user (saved, copied, or why not).
    QString Notice() const;

  private:
    void Copy();
    void Save();

    play::BugReportFacts facts_;
    QPlainTextEdit* description_ = nullptr;
    QLabel* notice_ = nullptr;
};
