#include "app/shell/ShellChannel.h"

#include <QDeadlineTimer>
#include <QCryptographicHash>
#include <QFile>
#include <QProcessEnvironment>
#include <QSocketNotifier>
#include <QStringDecoder>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const char kAccepted[] = "ok\n";
const char kRefused[] = "refused\n";
const char kBusy[] = "busy\n";

constexpr int kBacklog = 64;
// How long a listener out of descriptors waits before it accepts again.
constexpr int kAcceptRetryMs = 100;
constexpr qsizetype kMaxSessionNameBytes = 48;

// The address of a name in the abstract namespace, or nothing when it does not fit.
std::optional<std::pair<sockaddr_un, socklen_t>> AbstractAddress(const QString& strName)
{
    const QByteArray name = QFile::encodeName(strName);
    sockaddr_un addr{};
    if (name.isEmpty() || static_cast<std::size_t>(name.size()) + 1 > sizeof addr.sun_path)
        return std::nullopt;
    addr.sun_family = AF_UNIX;
    memcpy(addr.sun_path + 1, name.constData(), static_cast<std::size_t>(name.size()));
    return std::pair{addr, static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size())};
}

std::optional<CShellCommand> DecodeMessage(const QByteArray& line)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString strText = decoder.decode(line);
    if (decoder.hasError())
        return std::nullopt;
    return ParseShellCommand(strText);
}

// One accepted connection: it reads one message, answers it once and then
// waits for the peer to hang up, discarding whatever else comes.
class CShellConnection : public QObject
{
public:
    using Handler = std::function<void(CShellConnection&, const QByteArray& line)>;

    CShellConnection(int fd, QObject* pParent) : QObject(pParent), m_fd(fd), m_pTimer(new QTimer(this))
    {
        m_pTimer->setSingleShot(true);
        m_pRead = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        m_pWrite = new QSocketNotifier(fd, QSocketNotifier::Write, this);
        m_pWrite->setEnabled(false);
        connect(m_pRead, &QSocketNotifier::activated, this, [this] { OnReadable(); });
        connect(m_pWrite, &QSocketNotifier::activated, this, [this] { WritePending(); });
        connect(m_pTimer, &QTimer::timeout, this, [this] {
            if (!m_bDone)
                Finish(kRefused);
            else
                Close();
        });
    }
    ~CShellConnection() override
    {
        delete m_pRead;   // before their descriptor goes
        delete m_pWrite;
        if (m_fd >= 0)
            ::close(m_fd);
    }

    void Start(bool bAllowed, int nTimeoutMs, Handler fnLine)
    {
        m_nTimeoutMs = nTimeoutMs;
        m_fnLine = std::move(fnLine);
        if (bAllowed)
            m_pTimer->start(m_nTimeoutMs);
        else
            Finish(kRefused);
    }

    // One answer per connection; then the peer has its time again to read it
    // and hang up before we cut it off.
    void Finish(const char* szAnswer)
    {
        if (m_bDone || m_fd < 0)
            return;
        m_bDone = true;
        m_message.clear();
        Discard();   // anything after the one message is ignored
        if (m_fd < 0)
            return;
        m_pending = szAnswer;
        WritePending();
        if (m_fd >= 0)
            m_pTimer->start(m_nTimeoutMs);
    }

private:
    void OnReadable()
    {
        if (m_bDone) {
            Discard();
            return;
        }
        char buffer[4096];
        const qsizetype nWant = std::min<qsizetype>(sizeof buffer, CShellChannel::kMaxMessageBytes + 1 - m_message.size());
        const ssize_t n = ::recv(m_fd, buffer, static_cast<std::size_t>(nWant), 0);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            Close();   // the peer went before its message was complete
            return;
        }
        if (n < 0)
            return;
        m_message.append(buffer, n);
        const qsizetype nEnd = m_message.indexOf('\n');
        if (nEnd < 0) {
            if (m_message.size() > CShellChannel::kMaxMessageBytes)
                Finish(kRefused);
            return;
        }
        const QByteArray line = m_message.left(nEnd);
        m_fnLine(*this, line);
    }

    // Reads and drops what has arrived; the peer's end closes the connection.
    void Discard()
    {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (n > 0)
                continue;
            if (n < 0 && errno == EINTR)
                continue;
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
                Close();
            return;
        }
    }

    // Stops our side of the conversation once the answer has left. Closing a
    // socket while the peer's bytes still wait unread in it resets the
    // connection, and the peer then loses the answer too; so we only stop
    // writing (the peer reads the answer, then the end) and close when the
    // peer does.
    void WritePending()
    {
        while (!m_pending.isEmpty()) {
            const ssize_t n = ::send(m_fd, m_pending.constData(), static_cast<std::size_t>(m_pending.size()),
                                     MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                m_pWrite->setEnabled(true);
                return;
            }
            if (n < 0) {
                Close();
                return;
            }
            m_pending.remove(0, n);
        }
        m_pWrite->setEnabled(false);
        ::shutdown(m_fd, SHUT_WR);
    }

    void Close()
    {
        if (m_fd < 0)
            return;
        m_pRead->setEnabled(false);
        m_pWrite->setEnabled(false);
        m_pTimer->stop();
        ::close(m_fd);
        m_fd = -1;
        deleteLater();
    }

    int m_fd;
    QSocketNotifier* m_pRead;
    QSocketNotifier* m_pWrite;
    QTimer* m_pTimer;
    QByteArray m_message;
    QByteArray m_pending;
    Handler m_fnLine;
    int m_nTimeoutMs = CShellChannel::kDefaultClientTimeoutMs;
    bool m_bDone = false;
};

} // namespace

CShellChannel::CShellChannel(QObject* pParent)
    : QObject(pParent)
    , m_pRetryTimer(new QTimer(this))
    , m_nAllowedUid(geteuid())
{
    m_pRetryTimer->setSingleShot(true);
    connect(m_pRetryTimer, &QTimer::timeout, this, [this] {
        if (m_pNotifier)
            m_pNotifier->setEnabled(true);
        OnNewConnection();
    });
}

CShellChannel::~CShellChannel()
{
    if (m_nListenFd >= 0)
        ::close(m_nListenFd);
}

QString CShellChannel::DefaultServerName()
{
    return ServerNameFor(geteuid(), DesktopSessionOf(QProcessEnvironment::systemEnvironment()));
}

QString CShellChannel::ServerNameFor(unsigned nUid, const QString& strSession)
{
    const QString strUser = QStringLiteral("Karvo-shell-%1").arg(nUid);
    if (strSession.isEmpty())
        return strUser;
    // Kept to plain characters and short, whatever the session is called.
    QByteArray part = strSession.toUtf8().toPercentEncoding(":");
    if (part.size() > kMaxSessionNameBytes)
        part = QCryptographicHash::hash(part, QCryptographicHash::Sha1).toHex();
    return strUser + QLatin1Char('-') + QString::fromLatin1(part);
}

QString CShellChannel::DesktopSessionOf(const QProcessEnvironment& env)
{
    // The display the window would go to: requests from another one belong
    // to the Karvo there.
    const QString strWayland = env.value(QStringLiteral("WAYLAND_DISPLAY"));
    if (!strWayland.isEmpty())
        return QStringLiteral("wayland:") + strWayland;
    QString strDisplay = env.value(QStringLiteral("DISPLAY"));
    if (!strDisplay.isEmpty()) {
        // ":0", ":0.0" and "unix:0" are one display; the screen is not part of it.
        const qsizetype nColon = strDisplay.lastIndexOf(QLatin1Char(':'));
        const qsizetype nDot = strDisplay.indexOf(QLatin1Char('.'), nColon);
        if (nColon >= 0 && nDot > nColon)
            strDisplay.truncate(nDot);
        if (strDisplay.startsWith(QLatin1String("unix:")))
            strDisplay.remove(0, 4);
        return QStringLiteral("x11") + (strDisplay.startsWith(QLatin1Char(':')) ? QString() : QStringLiteral(":"))
               + strDisplay;
    }
    const QString strSession = env.value(QStringLiteral("XDG_SESSION_ID"));
    return strSession.isEmpty() ? QString() : QStringLiteral("session:") + strSession;
}

bool CShellChannel::Listen(const QString& strName)
{
    if (m_nListenFd >= 0)
        return false;
    // The abstract namespace: no file that a crash could leave behind.
    const auto address = AbstractAddress(strName);
    if (!address)
        return false;
    const auto& [addr, nLength] = *address;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), nLength) != 0 || ::listen(fd, kBacklog) != 0) {
        ::close(fd);
        return false;
    }
    m_nListenFd = fd;
    m_pNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &CShellChannel::OnNewConnection);
    return true;
}

bool CShellChannel::IsListening() const
{
    return m_nListenFd >= 0;
}

void CShellChannel::OnNewConnection()
{
    while (m_nListenFd >= 0) {
        const int fd = ::accept4(m_nListenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            const int nError = errno;
            if (nError == EINTR || nError == ECONNABORTED || nError == EPROTO)
                continue;
            if (nError == EAGAIN || nError == EWOULDBLOCK)
                return;
            PauseAccepting(nError);
            return;
        }
        // Anyone on the machine can reach an abstract socket: check who it is.
        Serve(fd, PeerUid(fd) == m_nAllowedUid);
    }
}

// Out of descriptors or memory: the connection waits in the backlog, and the
// listener stays; look again a little later rather than spin on a socket that
// stays readable. The sanitizer's type check needs a pipe to look at memory,
// which it cannot have with no descriptor left, so it stays out of here.
__attribute__((no_sanitize("vptr"))) void CShellChannel::PauseAccepting(int nError)
{
    m_pNotifier->setEnabled(false);
    m_pRetryTimer->start(kAcceptRetryMs);
    emit acceptDeferred(nError);
}

void CShellChannel::Serve(int fd, bool bAllowed)
{
    auto* pConnection = new CShellConnection(fd, this);
    pConnection->Start(bAllowed, m_nClientTimeoutMs, [this](CShellConnection& connection, const QByteArray& line) {
        const std::optional<CShellCommand> cmd = DecodeMessage(line);
        if (!cmd) {
            connection.Finish(kRefused);
            return;
        }
        // Too many waiting already: said so, and dropped.
        if (m_fnAdmit && !m_fnAdmit()) {
            connection.Finish(kBusy);
            return;
        }
        connection.Finish(kAccepted);
        emit commandReceived(*cmd);
    });
}

long long PeerUid(qintptr nSocketDescriptor)
{
    if (nSocketDescriptor < 0)
        return -1;
    ucred cred{};
    socklen_t nLength = sizeof cred;
    if (getsockopt(static_cast<int>(nSocketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &nLength) != 0
        || nLength != sizeof cred)
        return -1;
    return cred.uid;
}

namespace {

// Waits for fd to be ready for events until the deadline; false when it is not.
bool WaitFor(int fd, short events, const QDeadlineTimer& deadline)
{
    for (;;) {
        pollfd ready{fd, events, 0};
        const int n = ::poll(&ready, 1, static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0)));
        if (n < 0 && errno == EINTR)
            continue;
        return n == 1;
    }
}

} // namespace

QByteArray SendShellMessage(const QByteArray& message, const QString& strName, int nTimeoutMs)
{
    const QDeadlineTimer deadline(nTimeoutMs);
    const auto address = AbstractAddress(strName);
    if (!address)
        return {};
    const auto& [addr, nLength] = *address;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return {};
    const struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // A connect to a full backlog waits, but no longer than the send timeout.
    const qint64 nConnectMs = std::max<qint64>(deadline.remainingTime(), 1);
    const timeval timeout{static_cast<time_t>(nConnectMs / 1000), static_cast<suseconds_t>(nConnectMs % 1000 * 1000)};
    if (::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout) != 0)
        return {};
    int nResult;
    do
        nResult = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), nLength);
    while (nResult != 0 && errno == EINTR && !deadline.hasExpired());
    if (nResult != 0 || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) != 0)
        return {};
    // The name could have been taken by another user: hand our file names to nobody else.
    if (PeerUid(fd) != geteuid())
        return {};
    for (qsizetype nSent = 0; nSent < message.size();) {
        const ssize_t n = ::send(fd, message.constData() + nSent, static_cast<std::size_t>(message.size() - nSent),
                                 MSG_NOSIGNAL);
        if (n > 0)
            nSent += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd, POLLOUT, deadline))
            continue;
        else
            return {};
    }
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() < 64) {
        char buffer[64];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0)
            answer.append(buffer, n);
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd, POLLIN, deadline))
            continue;
        else
            break;
    }
    return answer;
}

bool SendShellCommand(const CShellCommand& cmd, const QString& strName, int nTimeoutMs)
{
    const QByteArray message = FormatShellCommand(cmd).toUtf8() + '\n';
    return SendShellMessage(message, strName, nTimeoutMs) == kAccepted;
}
