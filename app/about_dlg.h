#pragma once
// CAboutDlg: the About box. It names the program and its version, shows the
// legal notice, and offers two links drawn in blue: the web site and the
// support contact. A click inside a link opens its page; anywhere else,
// nothing.

#include <QDialog>
#include <QRect>
#include <QString>

class CSupport;
class SkinPack;
class QLabel;

#include "play/about_texts.h"

using play::kAboutCaption;
using play::kAboutVersion;

class CAboutDlg : public QDialog {
    Q_OBJECT
  public:
    // The addresses are read from the settings once, now; support opens
    // the pages and must outlive the dialog.
    CAboutDlg(SkinPack& pack, CSupport& support, QWidget* parent);

    // The two link rectangles (controls 1062 and 1063) in client pixels.
    QRect websiteLinkRect() const { return websiteLink_; }
    QRect contactLinkRect() const { return contactLink_; }
    // The texts the links show.
    const QString& websiteText() const { return websiteText_; }
    const QString& contactText() const { return contactText_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    CSupport& support_;
    QRect websiteLink_;
    QRect contactLink_;
    QString websiteText_;
    QString contactText_;
    std::string websitePage_;
    std::string supportPage_;
};
