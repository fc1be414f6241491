#pragma once

#include "common/byte_string.h"

class ShioriModule;

// Asks the module for its home URL: the value to print, or empty.
ByteString QueryHomeUrl(ShioriModule& module);
