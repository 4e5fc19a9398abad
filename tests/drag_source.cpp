// A drag source for the tests that drop on the real player: a window that, on a
// mouse press, drags the URIs of its command line as text/uri-list, offering
// the actions of its first argument ("copy", "link", "move", joined by "+"; the
// first is the one proposed). Usage: drag_source ACTIONS URI...
// On standard output: "over ACTION" each time the target's answer changes what
// the drop would do, then "done ACTION" ("ignore" when refused) as it ends. It
// runs on until ended: the target reads the dropped data after the drop.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QWidget>

#include <cstdio>
#include <optional>

namespace {
const char* nameOf(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction:
        return "copy";
    case Qt::LinkAction:
        return "link";
    case Qt::MoveAction:
        return "move";
    default:
        return "ignore";
    }
}

std::optional<Qt::DropAction> actionNamed(const QByteArray& name)
{
    for (const Qt::DropAction action : {Qt::CopyAction, Qt::LinkAction, Qt::MoveAction})
        if (name == nameOf(action))
            return action;
    return std::nullopt;
}

void tell(const char* what, Qt::DropAction action)
{
    std::printf("%s %s\n", what, nameOf(action));
    std::fflush(stdout);
}

class DragSource : public QWidget {
public:
    DragSource(Qt::DropActions offered, Qt::DropAction proposed, QByteArray uris)
        : offered_(offered), proposed_(proposed), uris_(std::move(uris))
    {
        setWindowTitle(QStringLiteral("Drag source"));
        resize(200, 200);
    }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* data = new QMimeData;
        data->setData(QStringLiteral("text/uri-list"), uris_);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        connect(drag, &QDrag::actionChanged, [](Qt::DropAction action) { tell("over", action); });
        tell("done", drag->exec(offered_, proposed_));
    }

private:
    Qt::DropActions offered_;
    Qt::DropAction proposed_;
    QByteArray uris_;
};
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("usage: drag_source ACTIONS URI...\n", stderr);
        return 2;
    }
    Qt::DropActions offered;
    std::optional<Qt::DropAction> proposed;
    for (const QByteArray& name : QByteArray(argv[1]).split('+')) {
        const std::optional<Qt::DropAction> action = actionNamed(name);
        if (!action) {
            std::fprintf(stderr, "drag_source: no action %s\n", name.constData());
            return 2;
        }
        offered |= *action;
        if (!proposed)
            proposed = action;
    }
    // As a file manager writes the list: one URI a line, each ending in CR LF.
    QByteArray uris;
    for (int index = 2; index < argc; ++index)
        uris += QByteArray(argv[index]) + "\r\n";
    DragSource window(offered, *proposed, uris);
    window.show();
    return app.exec();
}
