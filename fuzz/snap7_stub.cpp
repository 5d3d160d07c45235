// The Snap7 client calls that the linked sources name. No target connects:
// only the fatal error output reaches Cli_Disconnect, with no client made.
#include "plc/snap7_api.h"

extern "C" {
S7Object Cli_Create() { return 0; }
void Cli_Destroy(S7Object& Client) { Client = 0; }
int Cli_Disconnect(S7Object) { return 0; }
}
