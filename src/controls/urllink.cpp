/*
 * Shows a caption as an underlined link and opens its URL on a left click. Presses on the inner
 * label arrive through eventFilter and go to lblURL_MouseDown, which emits GoToURL so that a
 * listener can change the target or cancel, then hands the target to the opener. The caption, URL
 * and tool tip flag are loaded and saved through a PropertyBag. Whatever changes the URL or the
 * flag has to end in ApplyToolTip, directly or through setShowToolTip, or the tip shows old text.
 */
#include "controls/urllink.h"

#include "controls/link_cursor.h"
#include "controls/property_bag.h"
#include "controls/variant_boolean.h"
#include "platform/forms/form_colours_and_fonts.h"
#include "platform/desktop_url_opener.h"
#include "platform/forms/screen_pointer.h"
#include "platform/forms/twips.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTextDocument>

const QString URLLink::kDefaultText = QStringLiteral("Brindlecode Home Page");
const QString URLLink::kDefaultURL = QStringLiteral("https://brindlecode.example/");

namespace {
// Tool tips read text that looks like markup as markup; such a URL is given
// as markup that shows it literally.
QString literalToolTip(const QString& text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap) : text;
}

// The same face as the windows' "MS Sans Serif", underlined.
QFont linkFont()
{
    QFont font = design::font(QStringLiteral("MS Sans Serif"), 7.8, QFont::SansSerif);
    font.setUnderline(true);
    return font;
}
}

URLLink::URLLink(QWidget* parent)
    : QWidget(parent), lblURL(new QLabel(QStringLiteral("Label1"), this)),
      opener_(&desktopUrlOpener())
{
    resize(twipsToPixelsX(4800), twipsToPixelsY(3600));
    lblURL->setObjectName(QStringLiteral("lblURL"));
    // The caption is the container's to choose, shown as it is, never as markup.
    lblURL->setTextFormat(Qt::PlainText);
    lblURL->setGeometry(twipsRect(120, 120, 1575, 615));
    lblURL->setForegroundRole(QPalette::Highlight);
    lblURL->setFont(linkFont());
    lblURL->setCursor(linkCursor());
    // The label covers the link and receives the mouse presses itself; the filter brings them to
    // this widget.
    lblURL->installEventFilter(this);
}

QString URLLink::Text() const
{
    return lblURL->text();
}

// Moves the label to the top left corner and fits it to the text, so only the caption's own area
// can be clicked. An empty text leaves it no width.
void URLLink::setText(const QString& sText)
{
    lblURL->setText(sText);
    // Measured with the surface's font, not the label's own.
    lblURL->setGeometry(QRect(QPoint(0, 0), QFontMetrics(font()).size(0, sText)));
    emit TextChanged();
}

QString URLLink::URL() const
{
    return url_;
}

void URLLink::setURL(const QString& sURL)
{
    url_ = sURL;
    ApplyToolTip();
    emit URLChanged();
}

bool URLLink::ShowToolTip() const
{
    return showToolTip_;
}

void URLLink::setShowToolTip(bool bShowToolTip)
{
    showToolTip_ = bShowToolTip;
    ApplyToolTip();
    emit ShowToolTipChanged();
}

void URLLink::ApplyToolTip()
{
    // An empty string takes the tool tip away.
    lblURL->setToolTip(showToolTip_ ? literalToolTip(url_) : QString());
}

void URLLink::InitProperties()
{
    setText(kDefaultText);
    // Set directly, without URLChanged; setShowToolTip has to follow, as it brings the tool tip up
    // to date with the new URL.
    url_ = kDefaultURL;
    setShowToolTip(false);
}

// A missing key gives its default. As in InitProperties, the URL is assigned before setShowToolTip
// so that the tip is built from it.
void URLLink::ReadProperties(const PropertyBag& bag)
{
    try {
        setText(bag.ReadProperty(QStringLiteral("Text"), kDefaultText).toString());
        url_ = bag.ReadProperty(QStringLiteral("URL"), kDefaultURL).toString();
        setShowToolTip(toBoolean(bag.ReadProperty(QStringLiteral("ShowToolTip"), false)));
    } catch (const std::exception&) {
        // Half a stored state is worse than none.
        InitProperties();
    }
}

// The defaults must be the ones ReadProperties uses: a value equal to its default is not stored
// and comes back only through them.
void URLLink::WriteProperties(PropertyBag& bag) const
{
    bag.WriteProperty(QStringLiteral("Text"), Text(), kDefaultText);
    bag.WriteProperty(QStringLiteral("URL"), url_, kDefaultURL);
    bag.WriteProperty(QStringLiteral("ShowToolTip"), showToolTip_, false);
}

void URLLink::setOpener(UrlOpener& opener)
{
    // Only the address is kept, so the opener must live as long as this link uses it.
    opener_ = &opener;
}

bool URLLink::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblURL && event->type() == QEvent::MouseButtonPress) {
        lblURL_MouseDown(static_cast<QMouseEvent*>(event)->button());
        // Ends the press here, so the label never handles it; other events take the normal path.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void URLLink::lblURL_MouseDown(Qt::MouseButton button)
{
    if (button != Qt::LeftButton) {
        setDefaultPointer();
        return;
    }
    // A copy, so that a listener's change holds for this click only and leaves the URL property
    // alone.
    QString target = url_;
    bool cancel = false;
    emit GoToURL(target, cancel);
    if (cancel)
        return;
    openTarget(target);
    // Undoes the hourglass set in openTarget, also after a reported failure, since UrlOpenError is
    // caught there. A cancelled click returns earlier, before the hourglass is set.
    setDefaultPointer();
}

void URLLink::openTarget(const QString& target)
{
    try {
        setHourglassPointer();
        // A refusal is not reported; only a raised failure is.
        opener_->open(target);
    } catch (const UrlOpenError& error) {
        showOpenFailure(target, error.description(), error.number());
    }
}

void URLLink::showOpenFailure(const QString& target, const QString& description, int number)
{
    // One arg call fills in all three values, so a URL containing %20 or %2 is not itself taken
    // for a place marker.
    const QString text = QStringLiteral("Unable to load '%1' : %2 (Error %3)")
                             .arg(target, description, QString::number(number));
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, this);
    // Keeps markup in the URL or the description from being rendered.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
