#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

// The names OpenUri hands in, taken in the order they came. A name of one of
// our types is taken as it is; any other only when it is a folder, which the
// disk tells away from the bus's turn, so such a call is answered later.
class NamesInOrder : public QObject {
    Q_OBJECT
public:
    using Taken = std::function<void(const QString& name)>;
    using Answer = std::function<void(bool taken)>;

    explicit NamesInOrder(Taken taken, QObject* parent = nullptr);
    ~NamesInOrder() override;

    void addOfOurType(const QString& name);
    // `answer` is told whether it was a folder, before the name is taken.
    void addIfFolder(const QString& name, Answer answer);

private:
    struct Waiting {
        QString name;
        std::optional<bool> taken;
    };
    struct Mailbox;

    quint64 add(const QString& name, std::optional<bool> taken);
    void settle(quint64 number, bool isFolder, const Answer& answer);
    void takeThoseSettled();

    Taken taken_;
    std::map<quint64, Waiting> waiting_;
    quint64 added_ = 0;
    std::shared_ptr<Mailbox> mailbox_;
};
