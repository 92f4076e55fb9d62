#pragma once
// A PostgreSQL server of the test's own, from Debian's binaries: a cluster made by initdb in a
// temporary folder, started by pg_ctl on a free port of 127.0.0.1 and a private socket folder,
// as an unprivileged user (the server refuses to run as root, and CI runs as root), with a
// password for its one user; stopped and removed at the end.
#include <QString>
#include <QTemporaryDir>

class PostgresServer {
public:
    // Where Debian keeps the server's programs.
    static QString Binaries();
    // Why no server can be made here ("" when one can): the programs are missing.
    static QString Missing();

    PostgresServer();
    // Whether the server flushes each commit to the disk, as one in service does; off, a test
    // runs faster.
    bool fsync = false;
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // Makes the cluster and starts it; false with the reason.
    bool start(QString& why);
    // Stops it at once (fast shutdown); the cluster stays, to be started again.
    bool stop();
    bool restart(QString& why);

    int port() const { return m_port; }
    QString user() const { return QStringLiteral("fleet"); }
    QString password() const { return m_password; }
    // "postgresql://fleet:PW@127.0.0.1:PORT/DB", or without the password; DB "postgres" when
    // none is named.
    QString address(bool withPassword = true, const QString& database = QString()) const;
    // A new, empty database of the server, for one test; its address, or "" with the reason.
    QString newDatabase(QString& why);

private:
    bool run(const QStringList& arguments, QString& why, int timeoutMs = 60000);
    bool startServer(QString& why);

    QTemporaryDir m_dir;
    QString m_password;
    int m_port = 0;
    bool m_made = false;
    bool m_running = false;
    int m_databases = 0;
    QString m_database; // the last one made
};
