// Buffer.cpp -- the file and text byte buffers.
#include "core/Buffer.h"

#include <cstring>

#include "core/FileSystem.h"

FileBuffer_c::FileBuffer_c(File_c* file) : m_pFile(file) { FileAddRef(file); }

// Pairs with the constructor's FileAddRef; copying is deleted, so one buffer gives back one
// reference.
FileBuffer_c::~FileBuffer_c() { FileClose(m_pFile); }

// Reads the file's pointer afresh at each call and keeps no copy. Without a file, data is null and
// size 0.
const uint8_t* FileBuffer_c::GetData() { return m_pFile ? m_pFile->m_pData : nullptr; }

uint32_t FileBuffer_c::GetSize() { return m_pFile ? m_pFile->m_uSize : 0; }

StringBuffer_c::StringBuffer_c(const char* text)
    : m_pText(text), m_uLength(text ? static_cast<uint32_t>(std::strlen(text)) : 0) {}

const uint8_t* StringBuffer_c::GetData() { return reinterpret_cast<const uint8_t*>(m_pText); }

uint32_t StringBuffer_c::GetSize() { return m_uLength; }
