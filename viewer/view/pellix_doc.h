// The document: the pages live in the application's page list, so it holds nothing.
#pragma once

#include "framework/app/doc_template.h"

class CPellixDoc : public CDocument {};
