/*
 * Builds the bug report window and turns what it holds into one text, which goes to the clipboard
 * or to a file. The facts are fixed when the window is made, but the description is read from its
 * editor whenever ReportText runs, so Copy and Save take what is typed at that moment. Both tell
 * the outcome by overwriting a single notice label, and Notice reads that label back.
 */
#include "app/bug_report_dlg.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "util/file_io.h"
#include "util/log.h"

namespace {
const Logger kLog("report");
} // namespace

CBugReportDlg::CBugReportDlg(play::BugReportFacts facts, QWidget* parent)
    : QDialog(parent), facts_(std::move(facts)) {
    // The window frees itself on closing, so it must be created with new, and a plain pointer to
    // it dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // BugReportWindowOpen in the play hookup finds this window by comparing titles, so a title set
    // from anything but kBugReportTitle would go unnoticed there.
    setWindowTitle(QString::fromUtf8(kBugReportTitle));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("What happened? Say what you did, what you expected and what you saw:"),
        this));
    description_ = new QPlainTextEdit(this);
    description_->setObjectName(QStringLiteral("description"));
    layout->addWidget(description_, 1);

    layout->addWidget(new QLabel(QStringLiteral("Added to the report:"), this));
    auto* details = new QPlainTextEdit(this);
    details->setObjectName(QStringLiteral("details"));
    details->setReadOnly(true);
    details->setLineWrapMode(QPlainTextEdit::NoWrap);
    details->setPlainText(QString::fromStdString(play::DescribeFacts(facts_)));
    layout->addWidget(details, 2);

    notice_ = new QLabel(
        QStringLiteral("Nothing is sent: copy the report or save it, and pass it on yourself."),
        this);
    notice_->setWordWrap(true);
    layout->addWidget(notice_);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* copy = buttons->addButton(QStringLiteral("Copy"), QDialogButtonBox::ActionRole);
    QPushButton* save = buttons->addButton(QStringLiteral("Save..."), QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Close);
    connect(copy, &QPushButton::clicked, this, &CBugReportDlg::Copy);
    connect(save, &QPushButton::clicked, this, &CBugReportDlg::Save);
    // Close has the reject role and so arrives as rejected; QDialog::reject also deletes the
    // dialog under WA_DeleteOnClose.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(560, 480);
}

QString CBugReportDlg::ReportText() const {
    return QString::fromStdString(
        play::ComposeBugReport(description_->toPlainText().toStdString(), facts_));
}

QString CBugReportDlg::Notice() const {
    return notice_->text();
}

void CBugReportDlg::Copy() {
    QApplication::clipboard()->setText(ReportText());
    notice_->setText(QStringLiteral("The report is on the clipboard."));
}

void CBugReportDlg::Save() {
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Save the bug report"), QStringLiteral("velmora-report.txt"),
        QStringLiteral("Text files (*.txt);;All files (*)"));
    // A cancelled file dialog gives an empty path; the notice then keeps its earlier text.
    if (!path.isEmpty()) {
        SaveTo(path);
    }
}

bool CBugReportDlg::SaveTo(const QString& path) {
    // The result holds the reason for a failure and is empty on success, so a set value means not
    // saved.
    const std::optional<std::string> failed =
        ReplaceFileContents(path.toStdString(), ReportText().toStdString());
    if (failed) {
        kLog.warning("cannot save the bug report to " + path.toStdString() + ": " + *failed);
        notice_->setText(QStringLiteral("Not saved: %1").arg(QString::fromStdString(*failed)));
        return false;
    }
    kLog.info("bug report saved to " + path.toStdString());
    notice_->setText(QStringLiteral("Saved to %1.").arg(path));
    return true;
}
