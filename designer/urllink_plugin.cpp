/*
 * Offers URLLink to Qt Designer and builds the live instances placed on a form. Designer reads the
 * descriptive strings, the header for generated code and the XML template from here, and calls
 * createWidget for each instance. Both createWidget and domXml take the caption and URL from
 * URLLink's own defaults, so the two agree.
 */
#include "urllink_plugin.h"

#include "controls/link_cursor.h"
#include "controls/urllink.h"

#include <QIcon>

URLLinkPlugin::URLLinkPlugin(QObject* parent) : QObject(parent) {}

QString URLLinkPlugin::name() const
{
    return QStringLiteral("URLLink");
}

QString URLLinkPlugin::group() const
{
    return QStringLiteral("Tarnwick");
}

QString URLLinkPlugin::toolTip() const
{
    return QStringLiteral("Hyperlink label");
}

QString URLLinkPlugin::whatsThis() const
{
    return QStringLiteral("A label that opens a URL or document when clicked");
}

QString URLLinkPlugin::includeFile() const
{
    return QStringLiteral("controls/urllink.h");
}

QIcon URLLinkPlugin::icon() const
{
    return QIcon(linkCursorPixmap());
}

bool URLLinkPlugin::isContainer() const
{
    // Keeps Designer from letting other widgets be dropped into the link.
    return false;
}

QWidget* URLLinkPlugin::createWidget(QWidget* parent)
{
    // Values a loaded form stores are applied by Designer afterwards.
    auto* link = new URLLink(parent);
    // Without this the caption would stay at the constructor's Label1.
    link->InitProperties();
    return link;
}

bool URLLinkPlugin::isInitialized() const
{
    return initialized_;
}

void URLLinkPlugin::initialize(QDesignerFormEditorInterface*)
{
    // The form editor passed in is not used, so a repeated call changes nothing.
    initialized_ = true;
}

// The defaults are escaped, since an & or < in them would break the XML.
QString URLLinkPlugin::domXml() const
{
    // Written into every new form so code generated from it starts from the
    // defaults, not from the bare caption.
    return QStringLiteral(
               "<ui language=\"c++\">\n"
               " <widget class=\"URLLink\" name=\"urlLink\">\n"
               "  <property name=\"Text\"><string>%1</string></property>\n"
               "  <property name=\"URL\"><string>%2</string></property>\n"
               "  <property name=\"ShowToolTip\"><bool>false</bool></property>\n"
               " </widget>\n"
               "</ui>\n")
        .arg(URLLink::kDefaultText.toHtmlEscaped(), URLLink::kDefaultURL.toHtmlEscaped());
}
