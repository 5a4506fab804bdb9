#include "app/shell/ShellChannel.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStringDecoder>
#include <QTimer>

#include <memory>

#include <sys/socket.h>
#include <unistd.h>

namespace {

const char kAccepted[] = "ok\n";
const char kRefused[] = "refused\n";

// Stops our side of the conversation once the answer has left. Closing a
// local socket while the peer's bytes still wait unread in it resets the
// connection, and the peer then loses the answer too; so we only stop writing
// (the peer reads the answer, then the end) and close when the peer does.
void EndWriting(QLocalSocket* pSocket)
{
    if (pSocket->bytesToWrite() > 0)
        return;   // again from bytesWritten
    ::shutdown(static_cast<int>(pSocket->socketDescriptor()), SHUT_WR);
}

std::optional<CShellCommand> DecodeMessage(const QByteArray& line)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString strText = decoder.decode(line);
    if (decoder.hasError())
        return std::nullopt;
    return ParseShellCommand(strText);
}

} // namespace

CShellChannel::CShellChannel(QObject* pParent)
    : QObject(pParent)
    , m_pServer(new QLocalServer(this))
    , m_nAllowedUid(geteuid())
{
    m_pServer->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    connect(m_pServer, &QLocalServer::newConnection, this, &CShellChannel::OnNewConnection);
}

CShellChannel::~CShellChannel() = default;

QString CShellChannel::DefaultServerName()
{
    return QStringLiteral("Karvo-shell-%1").arg(geteuid());
}

bool CShellChannel::Listen(const QString& strName)
{
    return m_pServer->listen(strName);
}

bool CShellChannel::IsListening() const
{
    return m_pServer->isListening();
}

void CShellChannel::OnNewConnection()
{
    while (QLocalSocket* pSocket = m_pServer->nextPendingConnection()) {
        connect(pSocket, &QLocalSocket::disconnected, pSocket, &QObject::deleteLater);
        // Anyone on the machine can reach an abstract socket: check who it is.
        Serve(pSocket, PeerUid(pSocket->socketDescriptor()) == m_nAllowedUid);
    }
}

void CShellChannel::Serve(QLocalSocket* pSocket, bool bAllowed)
{
    pSocket->setReadBufferSize(kMaxMessageBytes + 1);
    auto pBuffer = std::make_shared<QByteArray>();
    auto pDone = std::make_shared<bool>(false);
    auto* pTimer = new QTimer(pSocket);
    pTimer->setSingleShot(true);
    const int nTimeoutMs = m_nClientTimeoutMs;
    // One answer per connection; then the peer has its time again to read it
    // and hang up before we cut it off.
    auto finish = [pSocket, pDone, pTimer, nTimeoutMs](const char* szAnswer) {
        if (*pDone)
            return;
        *pDone = true;
        pSocket->readAll();   // anything after the one message is ignored
        pSocket->write(szAnswer);
        pSocket->flush();
        EndWriting(pSocket);
        pTimer->start(nTimeoutMs);
    };

    connect(pSocket, &QLocalSocket::bytesWritten, pSocket, [pSocket, pDone] {
        if (*pDone)
            EndWriting(pSocket);
    });
    connect(pTimer, &QTimer::timeout, pSocket, [pSocket, pDone, finish] {
        if (!*pDone) {
            finish(kRefused);
            return;
        }
        pSocket->abort();
        pSocket->deleteLater();
    });
    connect(pSocket, &QLocalSocket::readyRead, this, [this, pSocket, pBuffer, pDone, finish] {
        if (*pDone) {
            pSocket->readAll();
            return;
        }
        pBuffer->append(pSocket->read(kMaxMessageBytes + 1 - pBuffer->size()));
        const qsizetype nEnd = pBuffer->indexOf('\n');
        if (nEnd < 0) {
            if (pBuffer->size() > kMaxMessageBytes)
                finish(kRefused);
            return;
        }
        const std::optional<CShellCommand> cmd = DecodeMessage(pBuffer->left(nEnd));
        finish(cmd ? kAccepted : kRefused);
        if (cmd)
            emit commandReceived(*cmd);
    });

    if (bAllowed)
        pTimer->start(m_nClientTimeoutMs);
    else
        finish(kRefused);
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

QByteArray SendShellMessage(const QByteArray& message, const QString& strName, int nTimeoutMs)
{
    const QDeadlineTimer deadline(nTimeoutMs);
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(strName);
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
        return {};
    // The name could have been taken by another user: hand our file names to nobody else.
    if (PeerUid(socket.socketDescriptor()) != geteuid())
        return {};
    socket.write(message);
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
        return {};
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() < 64) {
        if (socket.bytesAvailable() == 0
            && !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
        answer.append(socket.readAll());
    }
    return answer;
}

bool SendShellCommand(const CShellCommand& cmd, const QString& strName, int nTimeoutMs)
{
    const QByteArray message = FormatShellCommand(cmd).toUtf8() + '\n';
    return SendShellMessage(message, strName, nTimeoutMs) == kAccepted;
}
