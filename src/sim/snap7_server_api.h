// The Snap7 server calls the simulator makes, as the Snap7 library exports them.
#pragma once

#include <cstdint>

#include "plc/snap7_abi.h"

// Area codes of Srv_RegisterArea; not the S7 area codes a client sends.
inline constexpr int SrvAreaPE = 0;
inline constexpr int SrvAreaPA = 1;
inline constexpr int SrvAreaMK = 2;
inline constexpr int SrvAreaCT = 3;
inline constexpr int SrvAreaTM = 4;
inline constexpr int SrvAreaDB = 5;

// Srv_SetParam: the PDU size the server grants every client (0: what the
// client asks for); only while stopped.
inline constexpr int SrvParamPduRequest = 10;

// Srv_SetCpuStatus: the run state the server reports (SZL 0x0424).
inline constexpr int SrvCpuStatusRun = 0x08;
inline constexpr int SrvCpuStatusStop = 0x04;

extern "C" {
S7Object BRIMTOQUEL_S7API Srv_Create();
void BRIMTOQUEL_S7API Srv_Destroy(S7Object& Server);
int BRIMTOQUEL_S7API Srv_StartTo(S7Object Server, const char* Address);
int BRIMTOQUEL_S7API Srv_SetParam(S7Object Server, int ParamNumber, void* pValue);
int BRIMTOQUEL_S7API Srv_Stop(S7Object Server);
int BRIMTOQUEL_S7API Srv_RegisterArea(S7Object Server, int AreaCode, std::uint16_t Index, void* pUsrData, int Size);
int BRIMTOQUEL_S7API Srv_LockArea(S7Object Server, int AreaCode, std::uint16_t Index);
int BRIMTOQUEL_S7API Srv_UnlockArea(S7Object Server, int AreaCode, std::uint16_t Index);
int BRIMTOQUEL_S7API Srv_SetCpuStatus(S7Object Server, int CpuStatus);
int BRIMTOQUEL_S7API Srv_ErrorText(int Error, char* Text, int TextLen);
}
