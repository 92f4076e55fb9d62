/*
 * Runs a private PostgreSQL cluster for tests. start checks that the programs are present, writes
 * a password file into a temporary folder, hands that folder to the server's user when running as
 * root, and runs initdb; startServer then starts the server with pg_ctl on a loopback port. stop
 * shuts the server down fast and keeps the cluster. restart either makes the whole cluster or only
 * starts the server again. newDatabase adds numbered databases and returns their address. Every
 * server program goes through run, which under root wraps it in runuser. After the destructor
 * stops the server, the temporary folder is destroyed with the object.
 */
#include "support/PostgresServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The user the server runs as when the test runs as root.
constexpr char kServerUser[] = "nobody";

// A port of 127.0.0.1 that nothing listens on now.
int FreePort() {
    // Binding to port 0 lets the kernel choose an unused port, which getsockname reads back. The
    // socket is closed before returning, so the port is only known to be free at that moment.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        ::close(fd);
    // 0 when the socket, bind or getsockname fails.
    return port;
}

// Hands a path to the server's user.
bool GiveToServer(const QString& path) {
    // When not running as root, the server runs as the current user, so there is nothing to hand
    // over.
    if (::geteuid() != 0)
        return true;
    const passwd* user = ::getpwnam(kServerUser);
    // False when the user does not exist or chown fails.
    return user && ::chown(QFile::encodeName(path).constData(), user->pw_uid, user->pw_gid) == 0;
}

} // namespace

QString PostgresServer::Binaries() {
    return QStringLiteral("/usr/lib/postgresql/15/bin");
}

QString PostgresServer::Missing() {
    for (const char* program : {"initdb", "pg_ctl", "postgres"})
        if (!QFileInfo(Binaries() + QLatin1Char('/') + QLatin1String(program)).isExecutable())
            return QStringLiteral("PostgreSQL's server programs are not in %1 (Debian's package postgresql)")
                .arg(Binaries());
    // Under root, run starts every program through runuser as kServerUser, so both must exist.
    if (::geteuid() == 0 && (!::getpwnam(kServerUser) || QStandardPaths::findExecutable("runuser").isEmpty()))
        return QStringLiteral("running as root, but there is no user %1 or no runuser to start the server as")
            .arg(QLatin1String(kServerUser));
    return QString();
}

PostgresServer::PostgresServer()
    : m_dir(QDir::tempPath() + QStringLiteral("/km290q-postgres-XXXXXX")),
      m_password(QStringLiteral("pw-%1").arg(QRandomGenerator::global()->generate64(), 0, 36)) {}

PostgresServer::~PostgresServer() {
    stop();
}

bool PostgresServer::run(const QStringList& arguments, QString& why, int timeoutMs) {
    QProcess process;
    // Merging the channels lets a failure message carry both the program's output and its errors.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(m_dir.path());
    QStringList command = arguments;
    // arguments[0] is a bare program name, prefixed with Binaries(); arguments must not be empty.
    command[0] = Binaries() + QLatin1Char('/') + command[0];
    // Under root the command becomes "runuser -u nobody -- <Binaries()>/<program> ...".
    if (::geteuid() == 0)
        command = QStringList{QStringLiteral("runuser"), QStringLiteral("-u"), QLatin1String(kServerUser),
                              QStringLiteral("--")} +
                  command;
    process.start(command.first(), command.mid(1));
    // A timeout (60 s by default), a crash or a non-zero exit code is a failure; `why` gets the
    // program's name and its output.
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        why =
            QStringLiteral("%1 failed: %2").arg(arguments.first(), QString::fromLocal8Bit(process.readAll()));
        return false;
    }
    return true;
}

bool PostgresServer::start(QString& why) {
    if (!(why = Missing()).isEmpty())
        return false;
    if (!m_dir.isValid()) {
        why = QStringLiteral("no temporary folder");
        return false;
    }
    // The server's user must reach its folder; nothing else of the folder is readable.
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0711);
    const QString home = m_dir.filePath(QStringLiteral("pg"));
    // mkpath also creates the pg folder itself, which holds the password file, the socket folder
    // and later the data folder.
    QDir().mkpath(home + QStringLiteral("/socket"));
    QFile password(home + QStringLiteral("/password"));
    if (!password.open(QIODevice::WriteOnly) || password.write(m_password.toUtf8() + '\n') <= 0) {
        why = QStringLiteral("cannot write the password file");
        return false;
    }
    password.close();
    // Under root, all three paths go to the server's user, so that initdb can read the password
    // file and the server can use its folders.
    for (const QString& path : {home, home + QStringLiteral("/socket"), password.fileName()})
        if (!GiveToServer(path)) {
            why = QStringLiteral("cannot hand %1 to the server's user").arg(path);
            return false;
        }
    // initdb makes user() the superuser, takes its password from the file, requires SCRAM
    // authentication and uses UTF8 with the C locale; --no-sync skips flushing the new files to
    // disk.
    if (!run({QStringLiteral("initdb"), QStringLiteral("-D"), home + QStringLiteral("/data"),
              QStringLiteral("-U"), user(), QStringLiteral("--pwfile=") + password.fileName(),
              QStringLiteral("--auth=scram-sha-256"), QStringLiteral("-E"), QStringLiteral("UTF8"),
              QStringLiteral("--locale=C"), QStringLiteral("--no-sync")},
             why))
        return false;
    // m_made is set only after initdb succeeds, so restart knows whether a cluster exists.
    m_made = true;
    return startServer(why);
}

bool PostgresServer::startServer(QString& why) {
    const QString home = m_dir.filePath(QStringLiteral("pg"));
    // A port found free may be taken by the time the server binds it: try another.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // A new port is picked on each attempt; `why` keeps the output of the last failed pg_ctl.
        m_port = FreePort();
        // fsync is read at each start, so a change made between stop and restart takes effect.
        const QString options = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=%3")
                                    .arg(m_port)
                                    .arg(home + QStringLiteral("/socket"), fsync ? "on" : "off");
        // -w makes pg_ctl wait until the server accepts connections, so a success means it is
        // ready.
        if (run({QStringLiteral("pg_ctl"), QStringLiteral("-D"), home + QStringLiteral("/data"),
                 QStringLiteral("-l"), home + QStringLiteral("/log"), QStringLiteral("-o"), options,
                 QStringLiteral("-w"), QStringLiteral("start")},
                why)) {
            m_running = true;
            return true;
        }
    }
    // After five failed attempts the result is false, with the last failure's reason.
    return false;
}

bool PostgresServer::stop() {
    // Stopping a server that was never started, or is already stopped, counts as success.
    if (!m_running)
        return true;
    QString why;
    // If pg_ctl stop fails, m_running stays true; the reason is only printed as a warning.
    m_running =
        !run({QStringLiteral("pg_ctl"), QStringLiteral("-D"), m_dir.filePath(QStringLiteral("pg/data")),
              QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")},
             why);
    if (m_running)
        qWarning("%s", qPrintable(why));
    return !m_running;
}

bool PostgresServer::restart(QString& why) {
    // Before any cluster exists, restart runs the whole start; a server already running is left as
    // it is.
    if (!m_made)
        return start(why);
    return m_running || startServer(why);
}

QString PostgresServer::address(bool withPassword, const QString& database) const {
    return QStringLiteral("postgresql://%1%2@127.0.0.1:%3/%4")
        .arg(user(), withPassword ? QLatin1Char(':') + m_password : QString())
        .arg(m_port)
        .arg(database.isEmpty() ? (m_database.isEmpty() ? QStringLiteral("postgres") : m_database)
                                : database);
}

QString PostgresServer::newDatabase(QString& why) {
    // Databases are named fleet_1, fleet_2 and so on; the counter advances even when creation
    // fails.
    const QString name = QStringLiteral("fleet_%1").arg(++m_databases);
    // Each connection name is unique, so it does not clash with connections the test opens.
    const QString connection = QStringLiteral("postgres-server-%1").arg(name);
    bool made = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(m_port);
        db.setUserName(user());
        db.setPassword(m_password);
        db.setDatabaseName(QStringLiteral("postgres"));
        QSqlQuery query(db);
        made = db.open() && query.exec(QStringLiteral("CREATE DATABASE ") + name);
        if (!made)
            why = db.lastError().text() + query.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (!made)
        return QString();
    // The new database becomes the one that address() names by default.
    m_database = name;
    return address();
}
