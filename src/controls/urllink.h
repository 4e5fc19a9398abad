#pragma once

#include <QString>
#include <QWidget>

class PropertyBag;
class QLabel;
class UrlOpener;

// A one-label surface whose text looks like a link and opens URL (a web
// address or a document) when the left button goes down on it. Hosts run
// InitProperties for a new instance or ReadProperties for a stored one.
class URLLink : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText NOTIFY TextChanged USER true)
    Q_PROPERTY(QString URL READ URL WRITE setURL NOTIFY URLChanged)
    Q_PROPERTY(bool ShowToolTip READ ShowToolTip WRITE setShowToolTip NOTIFY ShowToolTipChanged)
    // Read by design tools for their property browser.
    Q_CLASSINFO("Text.Description", "Text displayed in control")
    Q_CLASSINFO("Text.Category", ";Text")
    Q_CLASSINFO("URL.Description",
                "URL loaded when mouse is clicked over text. May also be a data file that has an "
                "extension registered by an application on your system.")
    Q_CLASSINFO("URL.Category", ";Behavior")
    Q_CLASSINFO("ShowToolTip.Description",
                "Determines if the URL is displayed in a tooltip when the mouse is parked over "
                "the text")
    Q_CLASSINFO("ShowToolTip.Category", ";Behavior")

public:
    static const QString kDefaultText;
    static const QString kDefaultURL;

    explicit URLLink(QWidget* parent = nullptr);

    QString Text() const;
    void setText(const QString& sText);
    QString URL() const;
    void setURL(const QString& sURL);
    bool ShowToolTip() const;
    void setShowToolTip(bool bShowToolTip);

    void InitProperties();
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    // The opener must outlive the control; the desktop opener is the default.
    void setOpener(UrlOpener& opener);

signals:
    void TextChanged();
    void URLChanged();
    void ShowToolTipChanged();
    // Raised before every opening. Connect directly: the handler may change
    // URL (the target, not the property) or set Cancel to stop the opening.
    void GoToURL(QString& URL, bool& Cancel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyToolTip();
    void lblURL_MouseDown(Qt::MouseButton button);
    void openTarget(const QString& target);
    void showOpenFailure(const QString& target, const QString& description, int number);

    QLabel* lblURL;
    QString url_;
    bool showToolTip_ = false;
    UrlOpener* opener_;
};
