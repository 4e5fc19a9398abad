#include <QApplication>
#include <gst/gst.h>

int main(int argc, char* argv[])
{
    gst_init(&argc, &argv);
    QApplication app(argc, argv);
    app.setApplicationDisplayName(QStringLiteral("Tarnwick Audio Player"));
    return 0;
}
