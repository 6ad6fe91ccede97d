/*
 * Turns the socket error of a failed listen into a sentence for the operator: a taken port, a
 * privileged port, an address this host lacks, an unsupported address kind or exhausted resources.
 * Any other error is given by its numeric code.
 */
#include "scpi/server/tcp_listener.h"

namespace z210::scpi {

std::string ListenFailureText(QAbstractSocket::SocketError error) {
    switch (error) {
    case QAbstractSocket::AddressInUseError:
        return "порт занят другой программой (может быть, уже работает Z210_Scpi)";
    case QAbstractSocket::SocketAccessError:
        return "нет прав на этот порт (порты ниже 1024 - только у root)";
    case QAbstractSocket::SocketAddressNotAvailableError:
        return "у этого компьютера нет такого адреса";
    case QAbstractSocket::UnsupportedSocketOperationError:
        return "этот вид адреса здесь не поддерживается";
    case QAbstractSocket::SocketResourceError:
        return "системе не хватает ресурсов на сокет";
    default:
        return "ошибка сети с кодом " + std::to_string(static_cast<int>(error));
    }
}

}  // namespace z210::scpi
