# Makes the generated WSDL and schemas describe the responses that are a
# simple value (boolean, string, number) as they travel.
#
# For an operation like __ns1__isLoggedIn(..., bool &ns1__IsLoggedInResponseElement)
# soapcpp2 (2.8.124) wraps the value in a response struct that the leading
# "__" keeps off the wire: the body carries <ns1:IsLoggedInResponseElement>
# alone. Its WSDL still describes the wrapper, as an element
# "isLoggedInResponse" around the value and a message part
# element="-ns1:isLoggedInResponse" whose "-ns1" prefix is defined nowhere, so
# other toolkits refuse the document. A class response does not get the
# wrapper, but one with simple content (__item) does, so the interface file
# cannot avoid it. This script points each such part at the value's element
# and drops the wrapper declarations, in the WSDL and in the schema files.
#
# The value's element is then declared with simple content of its type
# (complexType/simpleContent/extension, no attributes) instead of with the type
# alone: both accept exactly the same elements, but zeep 4.2.1 (Debian 12)
# fails on a response part whose element has a simple type ("object of type
# 'bool' has no len()") and reads the simple-content form as the plain value.
#
# Variables: DIR, the folder with soapcpp2's OstrellBinding.wsdl and *.xsd.

set(wrapper_regex
  "[ ]*<!-- operation response element -->\n[ ]*<element name=\"([A-Za-z0-9]+Response)\">\n[ ]*<complexType>\n[ ]*<sequence>\n[ ]*<element ref=\"([A-Za-z0-9]+):([A-Za-z0-9]+)\" minOccurs=\"1\" maxOccurs=\"1\"/>[^\n]*\n[ ]*</sequence>\n[ ]*</complexType>\n[ ]*</element>\n")

# The WSDL holds every wrapper; the schema files hold those of their namespace.
file(READ ${DIR}/OstrellBinding.wsdl wsdl_text)
string(REGEX MATCHALL "${wrapper_regex}" wsdl_wrappers "${wsdl_text}")
set(value_elements "")
foreach(wrapper IN LISTS wsdl_wrappers)
  string(REGEX MATCH "${wrapper_regex}" unused "${wrapper}")
  list(APPEND value_elements ${CMAKE_MATCH_3})
endforeach()
list(REMOVE_DUPLICATES value_elements)

file(GLOB documents ${DIR}/OstrellBinding.wsdl ${DIR}/*.xsd)
foreach(document IN LISTS documents)
  file(READ ${document} text)
  string(REGEX MATCHALL "${wrapper_regex}" wrappers "${text}")
  foreach(wrapper IN LISTS wrappers)
    string(REGEX MATCH "${wrapper_regex}" unused "${wrapper}")
    string(REPLACE "${wrapper}" "" text "${text}")
    string(REPLACE "element=\"-ns1:${CMAKE_MATCH_1}\"" "element=\"${CMAKE_MATCH_2}:${CMAKE_MATCH_3}\""
           text "${text}")
  endforeach()
  foreach(element IN LISTS value_elements)
    string(REGEX REPLACE
      "\n([ ]*)<element name=\"${element}\" type=\"(xsd:[A-Za-z]+)\"/>\n"
      "\n\\1<element name=\"${element}\">\n\\1  <complexType>\n\\1    <simpleContent>\n\\1      <extension base=\"\\2\"/>\n\\1    </simpleContent>\n\\1  </complexType>\n\\1</element>\n"
      text "${text}")
  endforeach()
  # Anything soapcpp2 emits in a shape this script does not know stays a
  # build failure instead of an installed document that no toolkit loads;
  # the document goes so that the next build generates it again.
  string(REGEX MATCH "[\"']-[A-Za-z0-9]+:[^\"']*[\"']" left "${text}")
  if(left)
    file(REMOVE ${document})
    message(FATAL_ERROR "${document}: undefined prefix left in ${left}")
  endif()
  file(WRITE ${document} "${text}")
endforeach()
