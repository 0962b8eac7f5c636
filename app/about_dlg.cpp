/*
 * Builds the About box and makes two painted strips of it behave as links. The constructor lays
 * out labels and an OK button in dialog units, and stores two rectangles with their texts and
 * target pages. paintEvent() draws the texts into those rectangles, mouseMoveEvent() shows a hand
 * over them, and mousePressEvent() gives the matching page to CSupport, so drawing, hovering and
 * clicking share one geometry.
 */
#include "app/about_dlg.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <tuple>

#include "app/dialog_units.h"
#include "app/support.h"
#include "chrome/skin_pack.h"
#include "play/about_texts.h"

namespace {

using play::kLegalNotice;
using play::kProtectionWarning;
using play::kTrademarkNotice;

QLabel* Label(QWidget* parent, const QString& text, const QRect& place,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setAlignment(alignment);
    return label;
}

} // namespace

CAboutDlg::CAboutDlg(SkinPack& pack, CSupport& support, QWidget* parent)
    : QDialog(parent), support_(support) {
    setWindowTitle(QString::fromUtf8(kAboutCaption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // Without tracking, Qt sends move events only while a button is held, and the hand cursor
    // would not appear on plain hovering.
    setMouseTracking(true);
    const DialogUnits du(font());
    setFixedSize(du.X(237), du.Y(140));

    const SupportAddresses addresses = support.Addresses();
    websiteText_ = QString::fromStdString(addresses.website);
    // The contact link shows the mail address but opens supportPage, so text and target are kept
    // apart.
    contactText_ = QString::fromStdString(addresses.supportEmail);
    websitePage_ = addresses.website;
    supportPage_ = addresses.supportPage;
    websiteLink_ = du.Rect(141, 61, 89, 11);
    contactLink_ = du.Rect(7, 61, 110, 11);

    auto* icon = new QLabel(this);
    const QRect iconPlace = du.Rect(11, 17, 20, 20);
    icon->setGeometry(iconPlace);
    // boundedTo() takes the smaller of each side: a 40 by 38 place asks for a 32 by 32 pixmap, a
    // 30 by 28 place for 30 by 28.
    icon->setPixmap(pack.AppIcon().pixmap(iconPlace.size().boundedTo(QSize(32, 32))));
    Label(this, QString::fromUtf8(kAboutVersion), du.Rect(40, 10, 119, 8));
    Label(this, QString::fromUtf8(kLegalNotice) + u'\n' + QString::fromUtf8(play::kStopKeyNotice),
          du.Rect(40, 25, 181, 25));
    Label(this, QStringLiteral("Contact"), du.Rect(9, 51, 88, 8), Qt::AlignHCenter | Qt::AlignTop);
    Label(this, QStringLiteral("Website"), du.Rect(137, 51, 88, 8),
          Qt::AlignHCenter | Qt::AlignTop);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(du.Rect(180, 7, 50, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // Small print: 11 pixels high, extra light, the system's face.
    QFont small;
    small.setPixelSize(11);
    small.setWeight(QFont::ExtraLight);
    small.setItalic(false);
    // Both tuples must deduce to one type for the braced list to compile; std::tuple turns the
    // name literals of different lengths into const char*.
    for (const auto& [text, place, name] :
         {std::tuple{kProtectionWarning, du.Rect(7, 74, 223, 24), "warning"},
          std::tuple{kTrademarkNotice, du.Rect(7, 99, 223, 37), "trademarks"}}) {
        QLabel* label =
            Label(this, QString::fromUtf8(text), place, Qt::AlignHCenter | Qt::AlignTop);
        label->setObjectName(QString::fromUtf8(name));
        label->setFont(small);
        label->setWordWrap(true);
    }
    // The labels must not take the mouse from the dialog over the links.
    for (QLabel* label : findChildren<QLabel*>()) {
        // This runs after the last label is made, since findChildren() finds only those that exist
        // by now.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void CAboutDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(0, 0, 255));
    painter.drawText(websiteLink_, Qt::AlignCenter | Qt::TextSingleLine, websiteText_);
    painter.drawText(contactLink_, Qt::AlignCenter | Qt::TextSingleLine, contactText_);
}

void CAboutDlg::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (websiteLink_.contains(at) || contactLink_.contains(at)) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
    QDialog::mouseMoveEvent(event);
}

void CAboutDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        // The strips span 7 to 117 and 141 to 230 dialog units across, so they do not overlap and
        // the order of the tests does not matter.
        if (websiteLink_.contains(at)) {
            support_.OpenAddress(websitePage_, "the web site link (Website:)");
        } else if (contactLink_.contains(at)) {
            support_.OpenAddress(supportPage_, "the contact link (SupportPage:)");
        }
    }
    QDialog::mousePressEvent(event);
}
