// The package query and XmlLite are taken from their DLLs when first needed: the
// mingw-w64 build has xmllite.h but no import library for it and no appmodel.h,
// and Wine's kernel32 and kernelbase export no GetPackagePathByFullName. Looked up
// by name, the program starts on every Windows and under Wine; a system without
// them reads no package.
#include "platform/system/win32/Win32Packages.h"
#include "platform/system/win32/Win32System.h"

#include <windows.h>
#include <objidl.h>
#include <shlwapi.h>
#include <xmllite.h>

#include <vector>

#include "platform/UniqueHandle.h"
#include "platform/win32/Handles.h"
#include "platform/win32/WideText.h"

namespace {

// IID_IXmlReader, which no import library of this build defines.
constexpr GUID XmlReaderInterface = {0x7279fc81, 0x709d, 0x4095, {0xb6, 0x3d, 0x69, 0xfe, 0x4b, 0x0d, 0x90, 0x30}};

struct ComReleaser {
    void operator()(IUnknown* object) const noexcept { object->Release(); }
};
using UniqueReader = UniqueHandle<IXmlReader*, ComReleaser>;
using UniqueStream = UniqueHandle<IStream*, ComReleaser>;

template <typename Function>
Function Exported(HMODULE module, const char* name) noexcept
{
    const FARPROC proc = module ? ::GetProcAddress(module, name) : nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(proc));
}

using PackagePathFunction = LONG(WINAPI*)(PCWSTR, UINT32*, PWSTR);
using CreateReaderFunction = HRESULT(WINAPI*)(REFIID, void**, IMalloc*);

// The bytes of the file at `path`; its status when it is missing or too large.
XmlDocument::Status ReadBytes(StringView path, std::vector<std::uint8_t>& bytes)
{
    switch (ReadWholeFileAt(path, XmlFileLimit, bytes)) {
    case WholeFileRead::Read: return XmlDocument::Status::Read;
    case WholeFileRead::TooLarge: return XmlDocument::Status::TooLarge;
    case WholeFileRead::Unreadable: break;
    }
    return XmlDocument::Status::NoFile;
}

String QualifiedName(IXmlReader& reader)
{
    const wchar_t* name = nullptr;
    UINT length = 0;
    if (FAILED(reader.GetQualifiedName(&name, &length)) || !name) return {};
    return FromWide(name, length);
}

String Value(IXmlReader& reader)
{
    const wchar_t* value = nullptr;
    UINT length = 0;
    if (FAILED(reader.GetValue(&value, &length)) || !value) return {};
    return FromWide(value, length);
}

class Win32Packages final : public PackageService {
public:
    std::optional<String> PackageFolder(StringView fullName) override
    {
        static const PackagePathFunction query =
            Exported<PackagePathFunction>(::GetModuleHandleW(L"kernel32.dll"), "GetPackagePathByFullName");
        if (!query) return std::nullopt;
        const String name(fullName);
        UINT32 length = 0;
        if (query(WidePtr(name), &length, nullptr) != ERROR_INSUFFICIENT_BUFFER || length == 0) return std::nullopt;
        std::wstring path(length, L'\0');
        if (query(WidePtr(name), &length, path.data()) != ERROR_SUCCESS) return std::nullopt;
        return FromWide(path.c_str());
    }

    XmlDocument ReadXmlFile(StringView path) override
    {
        XmlDocument document;
        std::vector<std::uint8_t> bytes;
        document.status = ReadBytes(path, bytes);
        if (document.status != XmlDocument::Status::Read) return document;
        document.status = XmlDocument::Status::NoFile;  // until the reader has read it
        // Loaded once and kept: the reader is the system's own DLL.
        static const HMODULE library = ::LoadLibraryW(L"xmllite.dll");
        static const CreateReaderFunction create = Exported<CreateReaderFunction>(library, "CreateXmlReader");
        if (!create) return document;
        UniqueReader reader;
        {
            void* made = nullptr;
            if (FAILED(create(XmlReaderInterface, &made, nullptr)) || !made) return document;
            reader.Reset(static_cast<IXmlReader*>(made));
        }
        const UniqueStream stream(
            ::SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size())));
        if (!stream || FAILED(reader.Get()->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit)) ||
            FAILED(reader.Get()->SetInput(stream.Get()))) {
            return document;
        }
        document.status = Read(*reader.Get(), document.elements);
        if (document.status == XmlDocument::Status::Malformed) {
            UINT line = 0;
            if (SUCCEEDED(reader.Get()->GetLineNumber(&line))) document.line = line;
            document.elements.clear();
        }
        return document;
    }

private:
    static XmlDocument::Status Read(IXmlReader& reader, std::vector<XmlElement>& elements)
    {
        std::vector<std::size_t> open;  // the elements not yet closed, innermost last
        XmlNodeType type = XmlNodeType_None;
        HRESULT result = S_OK;
        while ((result = reader.Read(&type)) == S_OK) {
            switch (type) {
            case XmlNodeType_Element: {
                XmlElement element;
                element.name = QualifiedName(reader);
                element.parent = open.empty() ? XmlElement::NoParent : open.back();
                const bool empty = reader.IsEmptyElement() != FALSE;
                for (HRESULT at = reader.MoveToFirstAttribute(); at == S_OK; at = reader.MoveToNextAttribute()) {
                    element.attributes.emplace_back(QualifiedName(reader), Value(reader));
                }
                (void)reader.MoveToElement();
                elements.push_back(std::move(element));
                if (!empty) open.push_back(elements.size() - 1);
                break;
            }
            case XmlNodeType_EndElement:
                if (!open.empty()) open.pop_back();
                break;
            case XmlNodeType_Text:
            case XmlNodeType_CDATA:
                if (!open.empty()) elements[open.back()].text += Value(reader);
                break;
            default: break;
            }
        }
        return result == S_FALSE && open.empty() && !elements.empty() ? XmlDocument::Status::Read
                                                                      : XmlDocument::Status::Malformed;
    }
};

}  // namespace

PackageService& Win32PackageService()
{
    static Win32Packages packages;
    return packages;
}
