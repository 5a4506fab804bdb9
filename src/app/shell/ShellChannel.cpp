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

void Answer(QLocalSocket* pSocket, const char* szAnswer)
{
    pSocket->write(szAnswer);
    pSocket->flush();
    pSocket->disconnectFromServer();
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
        if (PeerUid(pSocket->socketDescriptor()) != m_nAllowedUid) {
            Answer(pSocket, kRefused);
            continue;
        }
        Accept(pSocket);
    }
}

void CShellChannel::Accept(QLocalSocket* pSocket)
{
    pSocket->setReadBufferSize(kMaxMessageBytes + 1);
    auto pBuffer = std::make_shared<QByteArray>();
    auto pDone = std::make_shared<bool>(false);
    auto finish = [pSocket, pDone](const char* szAnswer) {
        if (*pDone)
            return;
        *pDone = true;
        Answer(pSocket, szAnswer);
    };

    auto* pTimer = new QTimer(pSocket);
    pTimer->setSingleShot(true);
    connect(pTimer, &QTimer::timeout, pSocket, [finish] { finish(kRefused); });
    pTimer->start(m_nClientTimeoutMs);

    connect(pSocket, &QLocalSocket::readyRead, this, [this, pSocket, pBuffer, pDone, finish] {
        if (*pDone) {
            pSocket->readAll();   // anything after the one message is ignored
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
