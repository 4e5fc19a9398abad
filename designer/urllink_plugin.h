/*
 * Qt Designer loads this class through its plugin metadata, then queries it for the control's
 * description and has it build instances for forms.
 */
#pragma once

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

// Puts URLLink in Designer's widget box with Text, URL and ShowToolTip.
class URLLinkPlugin : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    explicit URLLinkPlugin(QObject* parent = nullptr);

    QString name() const override;
    QString group() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    // Forms using the control carry this path into uic's generated code, so it must resolve in the
    // projects that build them.
    QString includeFile() const override;
    QIcon icon() const override;
    bool isContainer() const override;
    QWidget* createWidget(QWidget* parent) override;
    bool isInitialized() const override;
    void initialize(QDesignerFormEditorInterface* core) override;
    QString domXml() const override;

private:
    // Starts false because Designer constructs the plugin before passing its form editor core to
    // initialize().
    bool initialized_ = false;
};
