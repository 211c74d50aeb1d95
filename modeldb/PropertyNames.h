// Names of the properties stored on model, parameter and port folders. The
// prefix tells the form: m_sz text, m_i integer as decimal text, m_asz list.
#ifndef VTX_MODELDB_PROPERTYNAMES_H
#define VTX_MODELDB_PROPERTYNAMES_H

namespace VTX_120 {
namespace prop {

inline constexpr const char kName[] = "m_szName";
inline constexpr const char kDescription[] = "m_szDescription";
inline constexpr const char kNrPorts[] = "m_iNrPorts";
inline constexpr const char kNrParameters[] = "m_iNrParameters";
inline constexpr const char kNrComponents[] = "m_iNrComponents";
inline constexpr const char kNrSolvers[] = "m_iNrSolvers";
inline constexpr const char kComponents[] = "m_aszComponents";

inline constexpr const char kType[] = "m_szType";
inline constexpr const char kMode[] = "m_szMode";
inline constexpr const char kDimensionality[] = "m_szDimensionality";
inline constexpr const char kDefaultValue[] = "m_szDefaultValue";
inline constexpr const char kNrOptions[] = "m_iNrOptions";
inline constexpr const char kOptions[] = "m_aszOptions";
inline constexpr const char kLowerBound[] = "m_szLowerBound";
inline constexpr const char kUpperBound[] = "m_szUpperBound";
inline constexpr const char kRestrictedToList[] = "m_szRestrictedToList";

inline constexpr const char kDirection[] = "m_szDirection";

inline constexpr const char kCommand[] = "m_szCommand";
inline constexpr const char kSortedModelComponents[] = "m_aszSortedModelComponents";
inline constexpr const char kNrPcaSurfaces[] = "m_iNrPCASurfaces";
inline constexpr const char kPcaSurfaceNames[] = "m_aszPCASurfaceNames";

// The text of one pre-computed result.
inline constexpr const char kContent[] = "m_szContent";

}  // namespace prop
}  // namespace VTX_120

#endif
