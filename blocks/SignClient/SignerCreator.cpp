/*
 * Supplies the default for creators that name no file extensions.
 */
#include "blocks/SignClient/SignerCreator.h"

SignerCreator::~SignerCreator() = default;

const char* SignerCreator::GetFileExtensions()
{
    return nullptr;
}
