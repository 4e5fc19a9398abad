/*
 * Checks a Designer plugin binary from end to end: load the module, get its factory interface,
 * parse the XML it hands out, then build the widget and look up its properties by name. Each step
 * uses the result of the one before, and a failed check ends the test there.
 */
#include <QMetaProperty>
#include <QPluginLoader>
#include <QXmlStreamReader>
#include <QtTest>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

// Loads the built module the way Designer does and checks what its widget box gets.
class TestURLLinkPlugin : public QObject {
    Q_OBJECT

private slots:
    void offersURLLinkWithItsProperties();
};

void TestURLLinkPlugin::offersURLLinkWithItsProperties()
{
    QPluginLoader loader(QStringLiteral(URLLINK_PLUGIN_FILE));
    QVERIFY2(loader.load(), qPrintable(loader.errorString()));
    auto* plugin = qobject_cast<QDesignerCustomWidgetInterface*>(loader.instance());
    QVERIFY(plugin);
    QCOMPARE(plugin->name(), QStringLiteral("URLLink"));

    QXmlStreamReader xml(plugin->domXml());
    // Goes down through start tags until it stands on the first widget element, so an enclosing
    // element is accepted. A parse error also ends the loop, hence the check after it.
    while (xml.readNextStartElement() && xml.name() != QLatin1String("widget")) {}
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(xml.attributes().value(QLatin1String("class")), plugin->name());

    QWidget parent;
    QWidget* created = plugin->createWidget(&parent);
    QVERIFY(created);
    QCOMPARE(created->metaObject()->className(), "URLLink");
    for (const char* name : {"Text", "URL", "ShowToolTip"}) {
        const QMetaProperty property =
            created->metaObject()->property(created->metaObject()->indexOfProperty(name));
        QVERIFY2(property.isValid() && property.isWritable() && property.hasNotifySignal(), name);
    }
    QCOMPARE(created->property("Text").toString(), QStringLiteral("Brindlecode Home Page"));
}

QTEST_MAIN(TestURLLinkPlugin)
#include "test_urllink_plugin.moc"
