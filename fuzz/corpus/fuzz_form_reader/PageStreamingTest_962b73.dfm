object PagesForm: TPagesForm
  ClientHeight = 240
  ClientWidth = 320
  object Pages: TKxPageControl
    Left = 0
    Top = 0
    Width = 320
    Height = 240
    ActivePage = Third
    ShowTabs = True
    TabOrder = 0
    object First: TKxTabSheet
      Caption = 'First'
    end
    object Hidden: TKxTabSheet
      Caption = 'Hidden'
      TabVisible = False
    end
    object Marked: TKxTabSheet
      Caption = 'Marked'
      Highlighted = True
      ImageIndex = 2
    end
    object Third: TKxTabSheet
      Caption = 'Hosting'
      HostedPanelName = 'TPanelDonor.Lent'
    end
  end
end
