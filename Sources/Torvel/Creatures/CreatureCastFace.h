#pragma once

#include <QObject>

namespace torvel {

// What the views see of the one creature registry: a seat revision that moves whenever a published
// choice, a rule or a seat outside a casting changes, so creatures cast again; and a revision of the
// recent projects, which only the rules section and its add menu follow. Holds nothing else.
class CreatureCastFace : public QObject {
    Q_OBJECT
    Q_PROPERTY(int seatRevision READ seatRevision NOTIFY seatRevisionChanged)
    Q_PROPERTY(int recentProjectsRevision READ recentProjectsRevision NOTIFY recentProjectsRevisionChanged)

public:
    explicit CreatureCastFace(QObject* parent = nullptr);

    static CreatureCastFace& shared();

    int seatRevision() const { return seatRevisionValue; }
    int recentProjectsRevision() const { return recentProjectsRevisionValue; }
    void castChanged();
    void recentProjectsChanged();

Q_SIGNALS:
    void seatRevisionChanged();
    void recentProjectsRevisionChanged();

private:
    int seatRevisionValue = 0;
    int recentProjectsRevisionValue = 0;
};

} // namespace torvel
