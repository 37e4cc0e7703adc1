// A desktop session manager for the end-to-end tests, speaking XSMP as a real one does:
//   session_manager
// prints SESSION_MANAGER=… for the programs of the session, accepts them as clients, and on
// the line "logout" on its standard input asks every client to save itself for a shutdown
// without interaction, then tells them to die. It ends with 0 once every client has closed
// its connection, with 1 if one has not within fifteen seconds.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One per accepted XSMP connection. `registered` is set once the client registers, `saved` once it
// reports its save done, and `closed` once its connection is torn down. Entries are never freed,
// so the pointer handed to each callback stays valid.
struct Client {
    SmsConn sms = nullptr;
    IceConn ice = nullptr;
    bool registered = false;
    bool saved = false;
    bool closed = false;
};
// Every client ever accepted, in order of acceptance. Closed ones stay in the list, so each loop
// filters on the flags.
std::vector<Client*> clients;
// Set once, when "logout" is read. After that, each finished save may trigger Die, and each pass
// of the main loop checks whether to end.
bool loggingOut = false;

Client* clientOf(SmPointer data) { return static_cast<Client*>(data); }

// Waits while any registered, still open client has not reported its save done, then tells each
// such client to die. With A done and B not, it returns early; B's done sends Die to both.
void dieWhenAllSaved() {
    for (Client* c : clients)
        if (c->registered && !c->closed && !c->saved)
            return;
    for (Client* c : clients)
        if (c->registered && !c->closed)
            SmsDie(c->sms);
}

// The library hands over previousId, so it is freed here. A previous id is never reused: each
// registration gets a fresh one.
Status registerClient(SmsConn sms, SmPointer, char* previousId) {
    std::free(previousId);
    char* id = SmsGenerateClientID(sms);
    const Status ok = SmsRegisterClientReply(sms, id);
    std::free(id);
    for (Client* c : clients)
        if (c->sms == sms)
            c->registered = true;
    return ok;
}

// `saved` is recorded even outside a logout, but Die is considered only during one.
void saveYourselfDone(SmsConn, SmPointer data, Bool) {
    clientOf(data)->saved = true;
    if (loggingOut)
        dieWhenAllSaved();
}

// Cleans up the XSMP side before closing ICE. With shutdown negotiation off, IceCloseConnection
// closes at once instead of waiting on the peer. `closed` takes the connection out of polling and
// counts the client as ended.
void closeConnection(SmsConn sms, SmPointer data, int count, char** reasons) {
    SmFreeReasons(count, reasons);
    Client* c = clientOf(data);
    IceConn ice = SmsGetIceConnection(sms);
    SmsCleanUp(sms);
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    c->closed = true;
}

// No properties are kept: each one, and the array holding them, is freed.
void setProperties(SmsConn, SmPointer, int count, SmProp** props) {
    for (int i = 0; i < count; ++i)
        SmFreeProperty(props[i]);
    std::free(props);
}

void deleteProperties(SmsConn, SmPointer, int count, char** names) {
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

// Always answers with an empty property list.
void getProperties(SmsConn sms, SmPointer) { SmsReturnProperties(sms, 0, nullptr); }
// Interaction is granted at once, although logout asks for SmInteractStyleNone.
void interactRequest(SmsConn sms, SmPointer, int) { SmsInteract(sms); }
void interactDone(SmsConn, SmPointer, Bool) {}
void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
// Phase 2 is granted immediately, so a client asking for it can still finish its save.
void phase2Request(SmsConn sms, SmPointer) { SmsSaveYourselfPhase2(sms); }

// Gives each new connection its own Client as callback data, so each callback knows its sender
// without a lookup. Returning 1 accepts the client.
Status newClient(SmsConn sms, SmPointer, unsigned long* mask, SmsCallbacks* cb, char**) {
    auto* c = new Client;
    c->sms = sms;
    c->ice = SmsGetIceConnection(sms);
    clients.push_back(c);
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask |
            SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    cb->register_client = {registerClient, c};
    cb->interact_request = {interactRequest, c};
    cb->interact_done = {interactDone, c};
    cb->save_yourself_request = {saveYourselfRequest, c};
    cb->save_yourself_phase2_request = {phase2Request, c};
    cb->save_yourself_done = {saveYourselfDone, c};
    cb->close_connection = {closeConnection, c};
    cb->set_properties = {setProperties, c};
    cb->delete_properties = {deleteProperties, c};
    cb->get_properties = {getProperties, c};
    return 1;
}

Bool anyHost(char*) { return True; } // local test connections only

} // namespace

int main() {
    char error[256] = "";
    // Setup failures exit with 2, kept apart from 1, which means a client outlived the deadline.
    if (!SmsInitialize("qdg-test", "1.0", newClient, nullptr, anyHost, sizeof error, error)) {
        std::fprintf(stderr, "SmsInitialize: %s\n", error);
        return 2;
    }
    int count = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&count, &listeners, sizeof error, error)) {
        std::fprintf(stderr, "IceListenForConnections: %s\n", error);
        return 2;
    }
    // Only "local/" listeners are advertised and polled; the others are opened but never used.
    std::vector<IceListenObj> local;
    for (int i = 0; i < count; ++i) {
        IceSetHostBasedAuthProc(listeners[i], anyHost);
        char* id = IceGetListenConnectionString(listeners[i]);
        if (std::strncmp(id, "local/", 6) == 0)
            local.push_back(listeners[i]);
        std::free(id);
    }
    if (local.empty()) {
        std::fprintf(stderr, "no local listener\n");
        return 2;
    }
    // Flushed so a test reading this pipe sees the address before any client starts.
    char* ids = IceComposeNetworkIdList(int(local.size()), local.data());
    std::printf("SESSION_MANAGER=%s\n", ids);
    std::fflush(stdout);
    std::free(ids);

    // Accepted ICE connections whose XSMP setup has not yet produced a Client.
    std::vector<IceConn> pending;
    std::string input;
    std::chrono::steady_clock::time_point deadline{};
    for (;;) {
        // A client that never registered counts as ended.
        if (loggingOut) {
            bool allClosed = true;
            for (const Client* c : clients)
                allClosed = allClosed && (c->closed || !c->registered);
            if (allClosed)
                return 0;
            if (std::chrono::steady_clock::now() > deadline) {
                std::fprintf(stderr, "a client did not end its session\n");
                return 1;
            }
        }
        // Layout: fds[0] is stdin, then one entry per local listener, then one per entry of
        // `conns`. With one listener and two connections, those connections sit at fds[2] and
        // fds[3]. The loops below rely on these offsets.
        std::vector<pollfd> fds;
        fds.push_back({STDIN_FILENO, POLLIN, 0});
        for (IceListenObj l : local)
            fds.push_back({IceGetListenConnectionNumber(l), POLLIN, 0});
        // A snapshot, so connections accepted or closed during this pass do not shift the indexes.
        std::vector<IceConn> conns = pending;
        for (const Client* c : clients)
            if (!c->closed)
                conns.push_back(c->ice);
        for (IceConn conn : conns)
            fds.push_back({IceConnectionNumber(conn), POLLIN, 0});
        // A 100 ms timeout lets the deadline be checked even when nothing arrives.
        if (poll(fds.data(), fds.size(), 100) < 0)
            return 2;
        if (fds[0].revents & (POLLIN | POLLHUP)) {
            char buffer[64];
            const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
            if (n > 0)
                input.append(buffer, size_t(n));
            // "logout\n" may come split across reads, so input accumulates until it is whole. The
            // request asks for both save types, a shutdown, no interaction and no fast save.
            if (input.find("logout\n") != std::string::npos && !loggingOut) {
                input.clear();
                loggingOut = true;
                deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
                for (Client* c : clients)
                    if (c->registered && !c->closed)
                        SmsSaveYourself(c->sms, SmSaveBoth, True, SmInteractStyleNone, False);
                // Sends Die right away if nobody has a save outstanding.
                dieWhenAllSaved();
            }
        }
        for (size_t i = 0; i < local.size(); ++i)
            if (fds[1 + i].revents & POLLIN) {
                IceAcceptStatus status;
                if (IceConn conn = IceAcceptConnection(local[i], &status))
                    pending.push_back(conn);
            }
        for (size_t i = 0; i < conns.size(); ++i) {
            if (!(fds[1 + local.size() + i].revents & (POLLIN | POLLHUP)))
                continue;
            IceConn conn = conns[i];
            // Dispatches to the callbacks above. On an I/O error, every open client on this
            // connection is marked closed without its own close message.
            if (IceProcessMessages(conn, nullptr, nullptr) == IceProcessMessagesIOError) {
                for (Client* c : clients)
                    if (c->ice == conn && !c->closed) {
                        SmsCleanUp(c->sms);
                        c->closed = true;
                    }
                IceSetShutdownNegotiation(conn, False);
                IceCloseConnection(conn);
            }
        }
        // A connection is a client's once its protocol is set up.
        std::erase_if(pending, [](IceConn conn) {
            for (const Client* c : clients)
                if (c->ice == conn)
                    return true;
            // Rejected or failed connections also leave the list, so they are not polled again.
            return IceConnectionStatus(conn) == IceConnectRejected ||
                   IceConnectionStatus(conn) == IceConnectIOError;
        });
    }
}
