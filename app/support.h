#pragma once
// CSupport: the four support operations behind the Options and Help menus
// (request a feature, the web site, the manual, a bug report) and the one
// way the program opens a web page. Addresses come from the settings file
// and only http and https pages are handed to the browser.

#include <QPointer>
#include <QUrl>
#include <functional>
#include <string>

#include "platform/window_id.h"
#include "settings/support_addresses.h"

class QWidget;
class CBugReportDlg;

// Hands a page to the browser; true when it was taken.
using UrlOpener = std::function<bool(const QUrl&)>;

// Opens address through opener (the desktop's default browser when opener
// is null) if it is an http or https address. Anything else, the empty
// address included, is refused with a log line naming what it was for.
// False when refused or when the opener failed.
bool OpenWebAddress(const std::string& address, const std::string& what, const UrlOpener& opener);

struct SupportSetup {
    std::string iniPath;    // the settings file the addresses are read from
    std::string manualPath; // the bundled manual, manual.html
    std::string logPath;    // the log whose end a bug report carries
    UrlOpener openUrl;      // null: the desktop's default browser
};

class CSupport {
  public:
    explicit CSupport(SupportSetup setup);
    ~CSupport();

    // The addresses as the settings file has them now.
    SupportAddresses Addresses() const;
    // OpenWebAddress with this module's opener.
    bool OpenAddress(const std::string& address, const std::string& what) const;

    // Opens the feature request page.
    void RequestAFeature();
    // Opens the web site.
    void Forum();
    // Shows the bundled manual in a window of its own (one at a time); a
    // missing manual shows where it was looked for, with a log line.
    void HelpFile(QWidget* parent);
    // Opens the "Send Bug Report" window (one at a time; asked again, the
    // open one comes to the front) with the report's facts. gameWindow is
    // kNoWindow when no game window is known.
    void BugReport(const std::string& source, WindowId gameWindow, const std::string& signature,
                   QWidget* parent);

    // The open windows; null when closed.
    QWidget* manualWindow() const;
    CBugReportDlg* bugReportWindow() const;

  private:
    SupportSetup setup_;
    QPointer<QWidget> manual_;
    QPointer<CBugReportDlg> bugReport_;
};
