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
// Our Snap7 patch's client parameter: milliseconds from now within which
// every later wait of the client ends.
inline constexpr int p_i32_RunDeadline = 0x100;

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
int BRIMTOQUEL_S7API Cli_ReadMultiVars(S7Object Client, TS7DataItem* Item, int ItemsCount);
int BRIMTOQUEL_S7API Cli_ErrorText(int Error, char* Text, int TextLen);
int BRIMTOQUEL_S7API Cli_Disconnect(S7Object Client);
int BRIMTOQUEL_S7API Cli_SetParam(S7Object Client, int ParamNumber, void* pValue);
}
