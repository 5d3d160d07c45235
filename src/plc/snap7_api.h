// The Snap7 client calls this program makes, as the Snap7 library exports them.
#pragma once

#include <cstdint>
#include <ctime>

#include "plc/snap7_abi.h"

#pragma pack(push, 1)
struct TS7DataItem {
    int Area;
    int WordLen;
    int Result;
    int DBNumber;
    int Start;
    int Amount;
    void* pdata;
};
#pragma pack(pop)

inline constexpr int S7AreaPE = 0x81;
inline constexpr int S7AreaPA = 0x82;
inline constexpr int S7AreaMK = 0x83;
inline constexpr int S7AreaDB = 0x84;
inline constexpr int S7AreaCT = 0x1C;
inline constexpr int S7AreaTM = 0x1D;
inline constexpr int S7WLByte = 0x02;
inline constexpr int S7WLCounter = 0x1C;
inline constexpr int S7WLTimer = 0x1D;
// Snap7's result codes the program gives itself: for a window it does not
// ask for, and for a reply that does not answer the request.
inline constexpr int errCliAddressOutOfRange = 0x00900000;
inline constexpr int errCliInvalidPlcAnswer = 0x00800000;
// The PDU negotiation failed (also: a PDU too small for the read request).
inline constexpr int errNegotiatingPDU = 0x00100000;
// A result code holds a client error (the top 12 bits), an ISO-on-TCP error
// (the next 4) and the system's socket error (the low 16), each 0 or one of
// Snap7's codes.
inline constexpr int errCliMask = static_cast<int>(0xFFF00000u);
inline constexpr int errIsoMask = 0x000F0000;
inline constexpr int errTcpMask = 0x0000FFFF;
// The controller's refusals as Snap7 reports them (from the header error of
// a reply or an item's return code).
inline constexpr int errCliSizeOverPDU = 0x00700000;       // 0x8500: the reply would exceed the PDU
inline constexpr int errCliItemNotAvailable = 0x00C00000;  // item 0x0A (or 0xD209)
inline constexpr int errCliFunNotAvailable = 0x01400000;   // 0x8104
inline constexpr int errCliNeedPassword = 0x01D00000;      // 0xD241
inline constexpr int errCliInvalidPassword = 0x01E00000;   // 0xD602
// A receive failed; the socket error says why.
inline constexpr int errIsoRecvPacket = 0x000A0000;
// A client parameter the library does not have.
inline constexpr int errCliInvalidParamNumber = 0x02500000;
// Our Snap7 patch's client parameter: milliseconds from now within which
// every later wait of the client ends.
inline constexpr int p_i32_RunDeadline = 0x100;
// Our Snap7 patch's read-only client parameter: 1 when the last connection
// request was answered by a connection confirm.
inline constexpr int p_i32_IsoConfirmed = 0x101;

extern "C" {
S7Object BRIMTOQUEL_S7API Cli_Create();
void BRIMTOQUEL_S7API Cli_Destroy(S7Object& Client);
int BRIMTOQUEL_S7API Cli_SetConnectionType(S7Object Client, std::uint16_t ConnectionType);
int BRIMTOQUEL_S7API Cli_ConnectTo(S7Object Client, const char* Address, int Rack, int Slot);
int BRIMTOQUEL_S7API Cli_GetConnected(S7Object Client, int& Connected);
int BRIMTOQUEL_S7API Cli_SetConnectionParams(S7Object Client, const char* Address, std::uint16_t LocalTSAP,
                                             std::uint16_t RemoteTSAP);
int BRIMTOQUEL_S7API Cli_Connect(S7Object Client);
int BRIMTOQUEL_S7API Cli_GetPduLength(S7Object Client, int& Requested, int& Negotiated);
int BRIMTOQUEL_S7API Cli_GetPlcDateTime(S7Object Client, tm& DateTime);
int BRIMTOQUEL_S7API Cli_GetPlcStatus(S7Object Client, int& Status);
int BRIMTOQUEL_S7API Cli_ReadMultiVars(S7Object Client, TS7DataItem* Item, int ItemsCount);
int BRIMTOQUEL_S7API Cli_ErrorText(int Error, char* Text, int TextLen);
int BRIMTOQUEL_S7API Cli_Disconnect(S7Object Client);
int BRIMTOQUEL_S7API Cli_SetParam(S7Object Client, int ParamNumber, void* pValue);
int BRIMTOQUEL_S7API Cli_GetParam(S7Object Client, int ParamNumber, void* pValue);
}
