/*
 * Web pages asked for by a menu operation or by a link in the manual pass through OpenWebAddress,
 * which checks the address before the opener or the desktop sees it. The manual and the bug report
 * windows are held by QPointer: a window still open is raised again, and one that has been
 * destroyed reads as null, so the next request builds a new one.
 */
#include "app/support.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QTextBrowser>

#include "app/bug_report_dlg.h"
#include "settings/config.h"
#include "util/log.h"
#include "util/web_address.h"

namespace {

const Logger kLog("support");

// The title of the manual's window.
constexpr const char* kManualTitle = "Velmora Instructions";

// The manual's own anchors move within it; its web links go through the
// same check as every other address.
class ManualWindow : public QTextBrowser {
  public:
    ManualWindow(const std::string& manualPath, const CSupport& support, QWidget* parent)
        : QTextBrowser(parent) {
        setWindowFlag(Qt::Window);
        // Closing destroys the window, which clears CSupport's QPointer to it; without this a
        // closed manual would only be hidden.
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(QString::fromUtf8(kManualTitle));
        setObjectName(QStringLiteral("manual"));
        // With this off, QTextBrowser does not load a clicked link itself but only emits
        // anchorClicked, handled below.
        setOpenLinks(false);
        const QString path = QString::fromStdString(manualPath);
        if (QFileInfo(path).isFile()) {
            setSource(QUrl::fromLocalFile(path));
        } else {
            kLog.warning("no manual at " + manualPath);
            setPlainText(QStringLiteral("The manual was not found at %1.").arg(path));
        }
        connect(this, &QTextBrowser::anchorClicked, this, [this, &support](const QUrl& url) {
            // A link inside the manual can arrive resolved against its file, so a local address
            // counts as internal too. One ending in "#keys" scrolls to the anchor "keys" in the
            // page already shown; one without a fragment does nothing.
            if (url.scheme().isEmpty() || url.isLocalFile()) {
                if (url.hasFragment()) {
                    scrollToAnchor(url.fragment());
                }
                return;
            }
            support.OpenAddress(url.toString().toStdString(), "a link of the manual");
        });
        resize(620, 560);
    }
};

} // namespace

bool OpenWebAddress(const std::string& address, const std::string& what, const UrlOpener& opener) {
    if (!IsWebAddress(address)) {
        kLog.warning("refused to open \"" + address + "\" for " + what +
                     ": only http and https addresses are opened");
        return false;
    }
    // StrictMode makes QUrl report a malformed address as invalid instead of repairing it, so what
    // is opened is what was written.
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    if (!url.isValid()) {
        kLog.warning("refused to open \"" + address + "\" for " + what + ": " +
                     url.errorString().toStdString());
        return false;
    }
    const bool opened = opener ? opener(url) : QDesktopServices::openUrl(url);
    if (!opened) {
        kLog.warning("no browser took " + address + " (" + what + ")");
    }
    return opened;
}

CSupport::CSupport(SupportSetup setup) : setup_(std::move(setup)) {}

// The manual's link handler holds a reference to this object, so the window must not outlive it. A
// window already destroyed by its parent reads as null here, and deleting null does nothing.
CSupport::~CSupport() {
    delete manual_.data();
    delete bugReport_.data();
}

// Builds a new CConfig on each call, so an address changed in the settings file counts from the
// next request without a restart.
SupportAddresses CSupport::Addresses() const {
    return LoadSupportAddresses(CConfig(setup_.iniPath));
}

bool CSupport::OpenAddress(const std::string& address, const std::string& what) const {
    return OpenWebAddress(address, what, setup_.openUrl);
}

void CSupport::RequestAFeature() {
    OpenAddress(Addresses().featureRequest, "the feature request page (FeatureRequest:)");
}

void CSupport::Forum() {
    OpenAddress(Addresses().website, "the web site (Website:)");
}

void CSupport::HelpFile(QWidget* parent) {
    if (!manual_) {
        manual_ = new ManualWindow(setup_.manualPath, *this, parent);
    }
    manual_->show();
    manual_->raise();
    manual_->activateWindow();
}

void CSupport::BugReport(const std::string& source, WindowId gameWindow,
                         const std::string& signature, QWidget* parent) {
    // The facts and the log's end are taken only when a window is created. While one is open, a
    // further call just raises it, and its source, gameWindow, signature and parent go unused.
    if (!bugReport_) {
        play::BugReportFacts facts;
        facts.source = source;
        facts.gameWindow = gameWindow;
        facts.signature = signature;
        facts.logTail = play::ReadLogTail(setup_.logPath);
        bugReport_ = new CBugReportDlg(std::move(facts), parent);
        kLog.info("bug report window opened from " + source + "; monitoring pauses");
    }
    bugReport_->show();
    bugReport_->raise();
    bugReport_->activateWindow();
}

QWidget* CSupport::manualWindow() const {
    return manual_.data();
}

CBugReportDlg* CSupport::bugReportWindow() const {
    return bugReport_.data();
}
