#pragma once
// Program is declared with the data it holds; this path includes it.
#include "program/Program.h"
