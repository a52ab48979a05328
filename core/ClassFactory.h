// ClassFactory.h -- a factory of the classes derived from one base, offered under string keys:
// each registered creator makes a new object of its class.
//
// Keys are kept up to 63 characters and compared exactly; the first creator of a key wins on
// creation. Clear deletes every creator; the factory's destructor does the same. Main thread only.
#pragma once
#include <cstdint>
#include <cstring>

#include "core/PointerArray.h"

struct ArgList0_t {};

template <typename Base, typename Args = ArgList0_t>
class ClassFactory_c {
 public:
  // Makes objects of one class under its key.
  class Creator_c {
   public:
    explicit Creator_c(const char* key) {
      std::strncpy(m_szKey, key ? key : "", sizeof(m_szKey) - 1);
      m_szKey[sizeof(m_szKey) - 1] = '\0';
    }
    virtual ~Creator_c() = default;
    Creator_c(const Creator_c&) = delete;
    Creator_c& operator=(const Creator_c&) = delete;
    virtual Base* Create() const = 0;
    const char* GetKey() const { return m_szKey; }

   private:
    char m_szKey[64];
  };

  constexpr ClassFactory_c() = default;
  ClassFactory_c(const ClassFactory_c&) = delete;
  ClassFactory_c& operator=(const ClassFactory_c&) = delete;
  ~ClassFactory_c() { Clear(); }

  // Appends a creator of the class under the key; the factory owns it.
  template <typename Class>
  void Register(const char* key) {
    class ClassCreator_c : public Creator_c {
     public:
      using Creator_c::Creator_c;
      Base* Create() const override { return new Class(); }
    };
    m_Creators.Push(new ClassCreator_c(key));
  }

  // A new object of the class registered under the key, or null for an unknown key.
  Base* Create(const char* key) const {
    if (!key) return nullptr;
    for (const Creator_c* creator : m_Creators)
      if (std::strcmp(creator->GetKey(), key) == 0) return creator->Create();
    return nullptr;
  }

  int Count() const { return m_Creators.Count(); }
  const char* GetKey(int index) const {
    return index >= 0 && index < m_Creators.Count() ? m_Creators[index]->GetKey() : nullptr;
  }

  void Clear() {
    for (Creator_c* creator : m_Creators) delete creator;
    m_Creators.Free();
  }

 private:
  GrowArray_T<Creator_c*, 8> m_Creators;
};
