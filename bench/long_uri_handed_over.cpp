// Hands the player running on the session bus one file:// URI of the given
// length (a name that is no file), over org.freedesktop.Application.Open, as
// a desktop hands over what it opens: longer than any argument a command line
// may hold. Usage: long_uri_handed_over BYTES
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int length = argc == 2 ? QString::fromLocal8Bit(argv[1]).toInt() : 0;
    if (length < 16) {
        std::fprintf(stderr, "usage: long_uri_handed_over BYTES (16 or more)\n");
        return 2;
    }
    const QString uri = QStringLiteral("file:///") + QString(length - 12, u'n') + QStringLiteral(".mp3");
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("example.brindlecode.Tarnwick"), QStringLiteral("/example/brindlecode/Tarnwick"),
        QStringLiteral("org.freedesktop.Application"), QStringLiteral("Open"));
    call.setArguments({QStringList{uri}, QVariantMap()});
    const QDBusMessage answer = QDBusConnection::sessionBus().call(call, QDBus::Block, 30000);
    if (answer.type() != QDBusMessage::ReplyMessage) {
        std::fprintf(stderr, "long_uri_handed_over: %s\n", qUtf8Printable(answer.errorMessage()));
        return 1;
    }
    return 0;
}
