#pragma once

// Core::IO in one include: path functions and file operations.

#include "core/FileOperations.h"
#include "core/PathFunctions.h"
